#pragma once

#include <QLatin1String>

// Names on the wire that both programs read and write. Every message is a JSON object whose
// "t" says its type; the rest of its keys depend on the type.
namespace wire {

inline constexpr QLatin1String TYPE{"t"};

// Message types of the greeting and of the answers any request may get.
namespace type {
inline constexpr QLatin1String HELLO{"hola"};
inline constexpr QLatin1String WELCOME{"bienvenida"};
inline constexpr QLatin1String ERROR{"error"};
} // namespace type

// Keys of those messages.
namespace key {
inline constexpr QLatin1String PROTOCOL{"protocolo"};
inline constexpr QLatin1String NAME{"nombre"};
inline constexpr QLatin1String ID_TOKEN{"id_token"};
inline constexpr QLatin1String CODE{"codigo"};
} // namespace key

} // namespace wire
