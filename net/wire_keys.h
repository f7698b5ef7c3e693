/*
 * Fixes the words under which values travel inside the JSON messages, so that the writer and the
 * reader of a field share one constant. Constants with a literal own their word here, while those
 * assigned from event_words::key follow the match engines, and a change there reaches the wire
 * through this header. Looking up an absent key with QJsonObject::value gives an undefined value,
 * not an error, so a word changed on one side only shows up as a missing field. Several names also
 * exist in wire::type, which makes the qualifier matter.
 */
#pragma once

#include <QLatin1String>

#include "core/event_words.h"

// Keys of the wire messages that both programs read and write. A key that only one side uses
// (a store's file keys, settings, a side's own bookkeeping) stays where it is used. The keys
// that the match engines put in their events are theirs (core/event_words.h): the server relays
// those objects as they are, so the names here are the same words.
namespace wire::key {

// The greeting, the session and errors.
inline constexpr QLatin1String PROTOCOL{"protocolo"};
// An alias rather than a repeated literal: relayed events and messages built with this constant
// then carry the same word. A literal here could drift from the engines' word, and the compiler
// wouldn't notice.
inline constexpr QLatin1String NAME = event_words::key::NAME;
inline constexpr QLatin1String ID_TOKEN{"id_token"};
inline constexpr QLatin1String TOKEN{"token"};
inline constexpr QLatin1String CODE{"codigo"};
inline constexpr QLatin1String RECONNECTED{"reconectado"};
inline constexpr QLatin1String REASON = event_words::key::REASON;
inline constexpr QLatin1String UNTIL{"hasta"};
inline constexpr QLatin1String SECONDS{"segundos"};

// Common to many messages: who, what kind, which one, how much.
inline constexpr QLatin1String PLAYER_ID{"id_jugador"};
inline constexpr QLatin1String ID{"id"};
// This is an ordinary field, not the message type, which travels under wire::TYPE. A message can
// hold both.
inline constexpr QLatin1String KIND = event_words::key::KIND;
inline constexpr QLatin1String VALUE = event_words::key::VALUE;
inline constexpr QLatin1String TEXT{"texto"};
inline constexpr QLatin1String PHRASE{"frase"};
inline constexpr QLatin1String X{"x"};
inline constexpr QLatin1String Y{"y"};

// Account and profile.
inline constexpr QLatin1String PROFILE{"perfil"};
inline constexpr QLatin1String CHOOSE_NAME{"elegir_nombre"};
inline constexpr QLatin1String INSTITUTION_NAME{"institucion_nombre"};
inline constexpr QLatin1String COUNTRY{"pais"};
inline constexpr QLatin1String CAREER{"carrera"};
inline constexpr QLatin1String BITS{"bits"};
inline constexpr QLatin1String EQUIPPED{"equipado"};
inline constexpr QLatin1String INVENTORY{"inventario"};
// When the account last chose its name (0: never).
inline constexpr QLatin1String NAME_CHANGED_AT{"nombre_cambiado"};

// Rooms, the search and loading.
inline constexpr QLatin1String ROOM{"sala"};
// The plural "salas" and the singular "sala" of ROOM are separate fields. Both words also serve as
// message types, type::EVENT_ROOMS and type::ROOM.
inline constexpr QLatin1String ROOMS{"salas"};
inline constexpr QLatin1String MODE{"modo"};
inline constexpr QLatin1String SIZE{"tamano"};
inline constexpr QLatin1String PLAYERS = event_words::key::PLAYERS;
inline constexpr QLatin1String HOST{"anfitrion"};
inline constexpr QLatin1String YOU_ARE_HOST{"eres_anfitrion"};
inline constexpr QLatin1String MINIMUM{"minimo"};
inline constexpr QLatin1String CAN_START{"puede_iniciar"};
inline constexpr QLatin1String READY{"listo"};
inline constexpr QLatin1String COUNTDOWN{"cuenta"};
inline constexpr QLatin1String ALL_READY{"todos_listos"};
inline constexpr QLatin1String SELF{"yo"};
inline constexpr QLatin1String BOT{"bot"};
inline constexpr QLatin1String COLOR{"color"};
inline constexpr QLatin1String PET{"mascota"};
// The field is the plural "sellos"; the request that type::STAMP names is the singular "sello".
inline constexpr QLatin1String STAMPS{"sellos"};
inline constexpr QLatin1String PUBLIC{"publica"};
inline constexpr QLatin1String EVENT{"evento"};
// EVENT and EVENTS are spelled like the message types of the same names. As keys they can appear
// in messages of other types.
inline constexpr QLatin1String EVENTS{"eventos"};
inline constexpr QLatin1String WAITING{"esperando"};

// The match: both tables.
inline constexpr QLatin1String SEAT{"asiento"};
inline constexpr QLatin1String YOUR_SEAT{"tu_asiento"};
inline constexpr QLatin1String PLAYER = event_words::key::PLAYER;
inline constexpr QLatin1String CONNECTED = event_words::key::CONNECTED;
inline constexpr QLatin1String PHASE{"fase"};
// ROUND and ROUNDS are two keys, both taken from the engines. ABSENT_ROUNDS and ROUND_TIME have
// their own literals here, so a new engine word for a round would leave those two unchanged.
inline constexpr QLatin1String ROUND = event_words::key::ROUND;
inline constexpr QLatin1String DECK{"mazo"};
inline constexpr QLatin1String CARDS = event_words::key::CARDS;
inline constexpr QLatin1String TARGET = event_words::key::TARGET;
inline constexpr QLatin1String POSITION = event_words::key::POSITION;

// The match: the trivia table.
inline constexpr QLatin1String TURN{"turno"};
inline constexpr QLatin1String QUESTION = event_words::key::QUESTION;
inline constexpr QLatin1String OPTIONS{"opciones"};
inline constexpr QLatin1String OPTION = event_words::key::OPTION;
inline constexpr QLatin1String CORRECT_INDEX = event_words::key::CORRECT_INDEX;
inline constexpr QLatin1String CORRECT = event_words::key::CORRECT;
inline constexpr QLatin1String HINT = event_words::key::HINT;
inline constexpr QLatin1String IMAGE = event_words::key::IMAGE;
// HELP, STOP and STEAL repeat the words of the table moves in wire::type. A move sends the word as
// the value of "t", whereas here it names a field, so neither set can replace the other in meaning
// even though the strings match.
inline constexpr QLatin1String HELP{"ayuda"};
inline constexpr QLatin1String STOP{"alto"};
inline constexpr QLatin1String STEAL{"roba"};
inline constexpr QLatin1String HELP_USED{"ayuda_usada"};
inline constexpr QLatin1String CAN_STOP{"puede_alto"};
inline constexpr QLatin1String CAN_STEAL{"puede_roba"};
inline constexpr QLatin1String VECTOR = event_words::key::VECTOR;
inline constexpr QLatin1String LEGENDARIES{"legendarias"};
// Ranking::changes breaks ties on total with this field, but reads it under the literal
// "aciertos". A new word here has to be changed there too, or the ranking would look for a key
// that the score rows no longer carry.
inline constexpr QLatin1String CORRECT_ANSWERS{"aciertos"};
inline constexpr QLatin1String FINAL_ROUND{"ronda_final"};
inline constexpr QLatin1String TURN_TIME{"tiempo_turno"};
inline constexpr QLatin1String GLOBAL_TIME{"tiempo_general"};
inline constexpr QLatin1String TABLE_PET{"mesa_mascota"};

// The match: the duel table.
inline constexpr QLatin1String ACTION{"accion"};
inline constexpr QLatin1String ACTIONS = event_words::key::ACTIONS;
inline constexpr QLatin1String CARD = event_words::key::CARD;
inline constexpr QLatin1String VISIBLE = event_words::key::VISIBLE;
inline constexpr QLatin1String WILDCARD = event_words::key::WILDCARD;
inline constexpr QLatin1String SPECIAL = event_words::key::SPECIAL;
inline constexpr QLatin1String GIVES = event_words::key::GIVES;
// "confirmo" is the field and "confirmar", in type::CONFIRM, is the request; they are different
// words, not one word used twice.
inline constexpr QLatin1String CONFIRMED{"confirmo"};
inline constexpr QLatin1String RESISTANCE{"resistencia"};
inline constexpr QLatin1String START_RESISTANCE{"resistencia_inicial"};
inline constexpr QLatin1String ROUNDS = event_words::key::ROUNDS;
inline constexpr QLatin1String ABSENT_ROUNDS{"rondas_ausente"};
inline constexpr QLatin1String ROUND_TIME{"tiempo_ronda"};
inline constexpr QLatin1String CATALOGUE{"catalogo"};

// Results, and the pending result kept for a player who was not there to see it.
inline constexpr QLatin1String PR_CHANGE{"cambio_pr"};
// The bare word "resultado" is the field, while type::PENDING_RESULT is the longer
// "resultado_pendiente".
inline constexpr QLatin1String RESULT{"resultado"};
inline constexpr QLatin1String ANNULLED{"anulada"};
inline constexpr QLatin1String DATE{"fecha"};

// The plaza, its minigames and its raids.
inline constexpr QLatin1String PLAZA{"plaza"};
// Although it is listed with the plaza, this word comes from the match engines, so changing it in
// event_words also changes the messages that use it here.
inline constexpr QLatin1String NUMBER = event_words::key::NUMBER;
inline constexpr QLatin1String CAPACITY{"capacidad"};
inline constexpr QLatin1String LIST{"lista"};
inline constexpr QLatin1String YOURS{"tuya"};
inline constexpr QLatin1String ONLINE{"conectados"};
inline constexpr QLatin1String YOUR_NAME{"tu_nombre"};
inline constexpr QLatin1String SNACK{"snack"};
inline constexpr QLatin1String SNACK_SECONDS{"snack_segundos"};
inline constexpr QLatin1String PAIR{"pareja"};
inline constexpr QLatin1String WITH{"con"};
inline constexpr QLatin1String YES{"si"};
inline constexpr QLatin1String GAME{"juego"};
// Not interchangeable with PASS_POINTS, which is the abbreviated "pts".
inline constexpr QLatin1String POINTS{"puntos"};
inline constexpr QLatin1String PLACE{"puesto"};
inline constexpr QLatin1String TABLES{"tablas"};
inline constexpr QLatin1String RAID{"ataque"};
inline constexpr QLatin1String VIRUS{"virus"};
inline constexpr QLatin1String LIFE{"vida"};
inline constexpr QLatin1String CLEARED{"limpiados"};
// The word is not the plaza's alone: Ranking::changes sorts score rows by the literal "total", so
// a change of spelling here has to consider that reader as well.
inline constexpr QLatin1String TOTAL{"total"};
inline constexpr QLatin1String WON{"ganaron"};
inline constexpr QLatin1String TOP{"top"};
// The singular "premio" is this key, and the plural "premios" belongs to REWARDS below.
// PRIZE_REASON is a separate field next to it, not an object nested inside it.
inline constexpr QLatin1String PRIZE{"premio"};
inline constexpr QLatin1String PRIZE_REASON{"premio_motivo"};

// Economy: the shop and the season pass.
inline constexpr QLatin1String PRICE{"precio"};
inline constexpr QLatin1String SECTION{"seccion"};
inline constexpr QLatin1String CHANGES_IN{"cambia_en"};
inline constexpr QLatin1String PASS{"pase"};
inline constexpr QLatin1String SEASON{"temporada"};
inline constexpr QLatin1String LEVEL{"nivel"};
inline constexpr QLatin1String LEVELS{"niveles"};
inline constexpr QLatin1String PASS_POINTS{"pts"};
inline constexpr QLatin1String PAID{"pagado"};
// Shares its string with the message type type::PRIZES, under a different constant name.
inline constexpr QLatin1String REWARDS{"premios"};
inline constexpr QLatin1String STARTS_IN{"empieza_en"};
inline constexpr QLatin1String ENDS_IN{"termina_en"};
inline constexpr QLatin1String SOON{"pronto"};

// Social: friends, blocks and reports.
inline constexpr QLatin1String FRIENDS{"amigos"};
inline constexpr QLatin1String REQUESTS{"solicitudes"};
inline constexpr QLatin1String BLOCKED{"bloqueados"};
// The same word as type::STATE. Here "estado" is a field inside a message, not the type that
// identifies one.
inline constexpr QLatin1String STATUS{"estado"};
inline constexpr QLatin1String NETIZEN{"netizen"};
inline constexpr QLatin1String STYLE{"estilo"};
inline constexpr QLatin1String ACCEPT{"aceptar"};
inline constexpr QLatin1String DETAIL{"detalle"};
// A field, "eliminar_amigo", unlike the request type::REMOVE_FRIEND, whose word is "quitar_amigo".
// Mixing them up compiles, because both are QLatin1String.
inline constexpr QLatin1String UNFRIEND{"eliminar_amigo"};

// Rankings.
inline constexpr QLatin1String SCOPE{"alcance"};
inline constexpr QLatin1String YOUR_PR{"tu_pr"};
inline constexpr QLatin1String YOUR_LEAGUE{"tu_liga"};
// Written out as a literal, while POSITION is an alias of the engines' word, so the two don't
// change together.
inline constexpr QLatin1String YOUR_POSITION{"tu_posicion"};
inline constexpr QLatin1String NO_COUNTRY{"sin_pais"};
inline constexpr QLatin1String INSTITUTIONS{"instituciones"};

} // namespace wire::key
