#pragma once

#include <QLatin1String>

// The words of the match engines' events (ZentaMatch, PvpMatch): each event's type and the
// keys of its data. The server relays these objects to the clients ("evento", "evento_pvp"), so
// net/wire_keys.h takes the keys it shares with them from here instead of spelling them again.
namespace event_words {

namespace type {
// Both engines.
inline constexpr QLatin1String MATCH_STARTED{"partida_iniciada"};
inline constexpr QLatin1String ROUND{"ronda"};
inline constexpr QLatin1String CONNECTION{"conexion"};
inline constexpr QLatin1String TIMED_OUT{"tiempo_agotado"};
inline constexpr QLatin1String END{"fin"};
// The trivia match.
inline constexpr QLatin1String TURN{"turno"};
inline constexpr QLatin1String TURN_SKIPPED{"turno_saltado"};
inline constexpr QLatin1String TURN_END{"fin_turno"};
inline constexpr QLatin1String LEGENDARY{"legendaria"};
inline constexpr QLatin1String HELP{"ayuda"};
inline constexpr QLatin1String ANSWER{"respuesta"};
inline constexpr QLatin1String STOP{"alto"};
inline constexpr QLatin1String STEAL{"roba"};
inline constexpr QLatin1String MATCH_TIME_UP{"tiempo_general"};
// The duel ("roba" is also the duel's trade of cards).
inline constexpr QLatin1String CONFIRMED{"confirmo"};
inline constexpr QLatin1String REVEAL{"revelacion"};
inline constexpr QLatin1String WILDCARD{"comodin"};
inline constexpr QLatin1String FILELESS{"fileless"};
inline constexpr QLatin1String LOADER{"loader"};
inline constexpr QLatin1String AV_KILLER{"av_killer"};
inline constexpr QLatin1String AV_CANCELLED{"av_anulado"};
inline constexpr QLatin1String ATTACK{"ataque"};
inline constexpr QLatin1String CLIPPER{"clipper"};
inline constexpr QLatin1String JACKWARE{"jackware"};
inline constexpr QLatin1String INTERCEPTION{"intercepcion"};
} // namespace type

namespace key {
// Both engines.
inline constexpr QLatin1String PLAYER{"jugador"};
inline constexpr QLatin1String PLAYERS{"jugadores"};
inline constexpr QLatin1String NUMBER{"numero"};
inline constexpr QLatin1String ROUND{"ronda"};
inline constexpr QLatin1String CONNECTED{"conectado"};
inline constexpr QLatin1String REASON{"motivo"};
inline constexpr QLatin1String TARGET{"objetivo"};
inline constexpr QLatin1String CARD{"carta"};
inline constexpr QLatin1String VECTOR{"vector"};
inline constexpr QLatin1String NAME{"nombre"};
// The trivia match, with the question of "turno" and the score rows of "fin".
inline constexpr QLatin1String QUESTION{"pregunta"};
inline constexpr QLatin1String HINT{"pista"};
inline constexpr QLatin1String IMAGE{"imagen"};
inline constexpr QLatin1String OPTION{"opcion"};
inline constexpr QLatin1String CORRECT{"correcta"};
inline constexpr QLatin1String CORRECT_INDEX{"indice_correcto"};
inline constexpr QLatin1String ANSWERED{"respondio"};
inline constexpr QLatin1String SCORES{"puntajes"};
inline constexpr QLatin1String WINNERS{"ganadores"};
// The duel, with the committed moves that "revelacion" shows.
inline constexpr QLatin1String ACTIONS{"acciones"};
inline constexpr QLatin1String KIND{"tipo"};
inline constexpr QLatin1String CARDS{"cartas"};
inline constexpr QLatin1String POSITION{"posicion"};
inline constexpr QLatin1String SPECIAL{"especial"};
inline constexpr QLatin1String VALUE{"valor"};
inline constexpr QLatin1String WILDCARD{"comodin"};
inline constexpr QLatin1String ATTACK_CANCELLED{"ataque_anulado"};
inline constexpr QLatin1String WITH{"con"};
inline constexpr QLatin1String GIVES{"entrega"};
inline constexpr QLatin1String RECEIVES{"recibe"};
inline constexpr QLatin1String VOIDED{"anuladas"};
inline constexpr QLatin1String VISIBLE{"visible"};
inline constexpr QLatin1String DAMAGE{"dano"};
inline constexpr QLatin1String WITH_AV{"con_av"};
inline constexpr QLatin1String ROUNDS{"rondas"};
inline constexpr QLatin1String RESISTANCES{"resistencias"};
inline constexpr QLatin1String WINNER{"ganador"};
inline constexpr QLatin1String COLLECTION{"coleccion"};
} // namespace key

} // namespace event_words
