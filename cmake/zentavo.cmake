# One library per source folder: every .cpp below the folder is part of it, so adding a file
# needs no edit here. Static by default; ZV_SHARED_LIBS makes them shared, which the test build
# uses so that ninety test programs do not each carry a copy of every library and resource.
if(ZV_SHARED_LIBS)
    set(ZV_LIBRARY_TYPE SHARED)
else()
    set(ZV_LIBRARY_TYPE STATIC)
endif()

function(zv_folder_library name folder)
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
    if(NOT _srcs)
        set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(CONFIGURE OUTPUT ${_stub} CONTENT "// folder has no sources yet\n")
        set(_srcs ${_stub})
    endif()
    add_library(${name} ${ZV_LIBRARY_TYPE} ${_srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# Every tests/<folder>/tst_*.cpp becomes one QtTest executable linked with the libraries given.
# A file named tst_*_live.cpp talks to real services (Auth emulator, PostgreSQL) and is labelled
# "services"; the test script starts those services first.
function(zv_folder_tests folder)
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/tst_*.cpp)
    # Shared test helpers of a folder live in tests/<folder>/support/; they are built once into a
    # library that every test of the folder links.
    file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/support/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/support/*.h)
    set(_support_lib)
    if(_support)
        set(_support_lib zv_tests_${folder}_support)
        add_library(${_support_lib} ${ZV_LIBRARY_TYPE} ${_support})
        target_link_libraries(${_support_lib} PUBLIC ${ARGN} Qt6::Test)
        target_include_directories(${_support_lib} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                                   ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
        target_compile_definitions(${_support_lib} PUBLIC
            ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZV_BINARY_DIR="${PROJECT_BINARY_DIR}")
    endif()
    foreach(_t ${_tests})
        get_filename_component(_name ${_t} NAME_WE)
        add_executable(${_name} ${_t})
        target_link_libraries(${_name} PRIVATE ${ARGN} ${_support_lib} Qt6::Test)
        target_include_directories(${_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                   ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
        target_compile_definitions(${_name} PRIVATE
            ZV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZV_BINARY_DIR="${PROJECT_BINARY_DIR}")
        add_test(NAME ${_name} COMMAND ${_name})
        set_tests_properties(${_name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZV_SOURCE_DIR=${PROJECT_SOURCE_DIR};ZV_BINARY_DIR=${PROJECT_BINARY_DIR}"
            TIMEOUT 300)
        if(_name MATCHES "_live$")
            set_tests_properties(${_name} PROPERTIES LABELS services)
        endif()
    endforeach()
endfunction()

# Packaged read-only files of a folder (config/, data/, assets/) as a library whose resources
# appear under ":/<folder>/...", the same scheme on desktop and phones.
function(zv_resource_library name folder)
    # Sources of generated assets (any "src" folder inside the packaged folder), notes and build
    # files stay out. Matched on the path inside the project, so the checkout's own location
    # never matters.
    file(GLOB_RECURSE _relative CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
         ${PROJECT_SOURCE_DIR}/${folder}/*)
    list(FILTER _relative EXCLUDE REGEX "CMakeLists\\.txt$|(^|/)src/|\\.md$|(^|/)\\.keep$")
    list(TRANSFORM _relative PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE _files)
    set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_anchor.cpp)
    # Written only when missing or different, so a configure alone rebuilds nothing.
    file(CONFIGURE OUTPUT ${_stub} CONTENT "// resources only\n")
    add_library(${name} ${ZV_LIBRARY_TYPE} ${_stub})
    if(_files)
        qt_add_resources(${name} ${name}_files PREFIX "/" BASE ${PROJECT_SOURCE_DIR} FILES ${_files})
    endif()
endfunction()
