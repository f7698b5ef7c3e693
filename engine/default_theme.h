#pragma once

namespace engine {

class Theme;

// Fills a theme with the client's default look: fonts, text colours, button and panel boxes,
// container spacing, and the type variations "Titulo" and "BotonPrincipal".
void install_default_theme(Theme& theme);

} // namespace engine
