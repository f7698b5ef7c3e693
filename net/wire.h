/*
 * Gives each message type one shared constant, so that sender and receiver compare the same word.
 * A receiver reads TYPE first, matches its value against the constants in wire::type, and then
 * takes the remaining fields through wire::key. The groups follow direction: greeting and errors,
 * client requests, table moves, then server messages. Changing a string here changes the protocol
 * for programs already built, which would no longer recognise the message, while renaming a
 * constant affects the source alone.
 */
#pragma once

#include <QLatin1String>

#include "net/wire_keys.h"

// Names on the wire that both programs read and write. Every message is a JSON object whose
// "t" says its type; the rest of its keys (net/wire_keys.h) depend on the type.
namespace wire {

// Kept apart from wire::key because the meaning of the other fields depends on it. No key there
// uses the word "t", and none may, or it would overwrite the type in the same object. The field
// key::KIND is separate and can stand beside it.
inline constexpr QLatin1String TYPE{"t"};

// Message types of the greeting and of the answers any request may get.
namespace type {
inline constexpr QLatin1String HELLO{"hola"};
inline constexpr QLatin1String WELCOME{"bienvenida"};
// The Windows header wingdi.h defines a macro with this name, so a source file that includes it
// before this header needs NOGDI or an #undef to compile.
inline constexpr QLatin1String ERROR{"error"};

// Requests a client sends. Several answers come back under the request's own type.
inline constexpr QLatin1String OPEN_GIFT{"abrir_regalo"};
inline constexpr QLatin1String ADD_FRIEND{"agregar_amigo"};
inline constexpr QLatin1String BLOCK{"bloquear"};
inline constexpr QLatin1String FIND_MATCH{"buscar_partida"};
inline constexpr QLatin1String CHANGE_NAME{"cambiar_nombre"};
inline constexpr QLatin1String CANCEL_DELETION{"cancelar_borrado"};
inline constexpr QLatin1String CANCEL_SEARCH{"cancelar_busqueda"};
// One letter group separates this request, "cargado", from the server's LOADING, "cargando"; the
// two travel in opposite directions.
inline constexpr QLatin1String LOADED{"cargado"};
inline constexpr QLatin1String CAREER{"carrera"};
inline constexpr QLatin1String CHAT{"chat"};
// Types have to be compared whole, not by prefix: "comprar" begins with PURCHASE's "compra" and is
// itself the beginning of BUY_PASS's "comprar_pase".
inline constexpr QLatin1String BUY{"comprar"};
inline constexpr QLatin1String BUY_PASS{"comprar_pase"};
inline constexpr QLatin1String CREATE_ROOM{"crear_sala"};
inline constexpr QLatin1String UNBLOCK{"desbloquear"};
inline constexpr QLatin1String EMOTE{"emote"};
inline constexpr QLatin1String KICK{"expulsar"};
inline constexpr QLatin1String START{"iniciar"};
inline constexpr QLatin1String INVITE{"invitar"};
inline constexpr QLatin1String HEARTBEAT{"latido"};
inline constexpr QLatin1String READY{"listo"};
inline constexpr QLatin1String MINIGAME_POINTS{"minijuego_puntos"};
inline constexpr QLatin1String MINIGAME_RECORDS{"minijuego_records"};
inline constexpr QLatin1String MOVE{"mover"};
inline constexpr QLatin1String NETIZEN{"netizen"};
inline constexpr QLatin1String COUNTRY{"pais"};
inline constexpr QLatin1String PASS{"pase"};
inline constexpr QLatin1String REQUEST_DELETION{"pedir_borrado"};
inline constexpr QLatin1String REQUEST_STATE{"pedir_estado"};
// The request is the infinitive "plaza_entrar", while the server's PLAZA_ARRIVAL is "plaza_entra".
// PLAZA_LEAVE and PLAZA_DEPARTURE differ in the same way, "plaza_salir" against "plaza_sale", so a
// mistyped literal could still be a valid type.
inline constexpr QLatin1String PLAZA_ENTER{"plaza_entrar"};
inline constexpr QLatin1String PLAZA_STAND{"plaza_levantarse"};
inline constexpr QLatin1String PLAZA_LIST{"plaza_lista"};
inline constexpr QLatin1String PLAZA_COIN{"plaza_moneda"};
inline constexpr QLatin1String PLAZA_MOVE{"plaza_mover"};
inline constexpr QLatin1String PLAZA_PAIR{"plaza_pareja"};
inline constexpr QLatin1String PLAZA_PAIR_ANSWER{"plaza_pareja_respuesta"};
inline constexpr QLatin1String PLAZA_LEAVE{"plaza_salir"};
inline constexpr QLatin1String PLAZA_SIT{"plaza_sentarse"};
inline constexpr QLatin1String PLAZA_SNACK{"plaza_snack"};
inline constexpr QLatin1String PLAZA_VIRUS{"plaza_virus"};
inline constexpr QLatin1String PVP_ACTION{"pvp_accion"};
inline constexpr QLatin1String REMOVE_FRIEND{"quitar_amigo"};
inline constexpr QLatin1String RANKING{"ranking"};
inline constexpr QLatin1String REPORT{"reportar"};
inline constexpr QLatin1String CRASH_REPORT{"reporte_cierre"};
inline constexpr QLatin1String ANSWER_FRIEND{"responder_amistad"};
// The plural "salas" is this request, and the singular "sala" is the server's ROOM. The same
// plural is also a field name, key::ROOMS.
inline constexpr QLatin1String EVENT_ROOMS{"salas"};
inline constexpr QLatin1String LEAVE_INSTITUTION{"salir_institucion"};
inline constexpr QLatin1String LEAVE_ROOM{"salir_sala"};
inline constexpr QLatin1String BACKGROUND{"segundo_plano"};
inline constexpr QLatin1String STAMP{"sello"};
inline constexpr QLatin1String SHOP{"tienda"};
inline constexpr QLatin1String JOIN_INSTITUTION{"unirse_institucion"};
inline constexpr QLatin1String JOIN_ROOM{"unirse_sala"};

// Moves at the trivia table, each its own request.
inline constexpr QLatin1String HELP{"ayuda"};
inline constexpr QLatin1String ANSWER{"responder"};
inline constexpr QLatin1String STOP{"alto"};
// HELP, STOP and STEAL exist in wire::key as well, with the same strings. Here they are values of
// "t"; there they name fields, so code that uses both namespaces should keep the type:: or key::
// qualifier.
inline constexpr QLatin1String STEAL{"roba"};
inline constexpr QLatin1String CANCEL_ACTION{"cancelar_accion"};
inline constexpr QLatin1String CONFIRM{"confirmar"};

// Messages only the server sends.
inline constexpr QLatin1String FRIENDS{"amigos"};
inline constexpr QLatin1String MODERATION_WARNING{"aviso_moderacion"};
inline constexpr QLatin1String BLOCK_DONE{"bloqueo_hecho"};
inline constexpr QLatin1String SEARCH_CANCELLED{"busqueda_cancelada"};
inline constexpr QLatin1String LOADING{"cargando"};
inline constexpr QLatin1String PURCHASE{"compra"};
inline constexpr QLatin1String QUEUED{"en_cola"};
inline constexpr QLatin1String GRANT{"entrega"};
inline constexpr QLatin1String STATE{"estado"};
inline constexpr QLatin1String PVP_STATE{"estado_pvp"};
inline constexpr QLatin1String EVENT{"evento"};
inline constexpr QLatin1String PVP_EVENT{"evento_pvp"};
// Not a variant spelling of EVENT: "evento" and "eventos" are two types, and EVENT_ROOMS is a
// third with a word of its own.
inline constexpr QLatin1String EVENTS{"eventos"};
inline constexpr QLatin1String LEFT_ROOM{"fuera_de_sala"};
inline constexpr QLatin1String INVITATION{"invitacion"};
inline constexpr QLatin1String INVITATION_SENT{"invitacion_enviada"};
inline constexpr QLatin1String MAINTENANCE{"mantenimiento"};
inline constexpr QLatin1String PLAYER_MAP{"mapa_jugadores"};
// The same string as key::NAME_CHANGED_AT, where it names a field holding a time. The two don't
// clash, since one is a value of "t" and the other a key.
inline constexpr QLatin1String NAME_CHANGED{"nombre_cambiado"};
inline constexpr QLatin1String MATCH_ANNULLED{"partida_anulada"};
inline constexpr QLatin1String PROFILE{"perfil"};
inline constexpr QLatin1String HINT{"pista"};
inline constexpr QLatin1String PLAZA{"plaza"};
inline constexpr QLatin1String PLAZA_ACTION{"plaza_accion"};
inline constexpr QLatin1String PLAZA_RAID{"plaza_ataque"};
inline constexpr QLatin1String PLAZA_ARRIVAL{"plaza_entra"};
inline constexpr QLatin1String PLAZA_OUT{"plaza_fuera"};
inline constexpr QLatin1String PLAZA_INVITATION{"plaza_invitacion"};
inline constexpr QLatin1String PLAZA_PAIR_DECLINED{"plaza_pareja_no"};
inline constexpr QLatin1String PLAZA_DEPARTURE{"plaza_sale"};
inline constexpr QLatin1String PLAZA_VIRUS_HIT{"plaza_virus_golpe"};
inline constexpr QLatin1String PLAZAS{"plazas"};
// The string equals key::REWARDS, "premios", although the constants have different names;
// searching for the word finds both uses.
inline constexpr QLatin1String PRIZES{"premios"};
inline constexpr QLatin1String GIFT{"regalo"};
inline constexpr QLatin1String REPORT_SENT{"reporte_enviado"};
inline constexpr QLatin1String PENDING_RESULT{"resultado_pendiente"};
inline constexpr QLatin1String ROOM{"sala"};
inline constexpr QLatin1String FRIEND_REQUEST{"solicitud_amistad"};
inline constexpr QLatin1String FRIEND_REQUEST_SENT{"solicitud_enviada"};
inline constexpr QLatin1String LEAGUE_TITLE{"titulo_liga"};
} // namespace type

} // namespace wire
