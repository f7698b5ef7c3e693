#pragma once

#include "ui/plaza/plaza_popup.h"

#include <QHash>

namespace engine {
class Button;
class Label;
} // namespace engine

// The portal's public search "Buscar": a button per public match size ("Jugadores2" is the
// duel), the chosen size's description, the search button "Buscar" (disabled when it opens
// offline) and "SalaPrivada". It sends nothing: the screen remembers the size and searches.
class MatchSearchPopup : public PlazaPopup {
    Q_OBJECT
public:
    MatchSearchPopup(int chosen, bool online);

    // "pvp" for the duel's size, else "educativo".
    static QString mode_of(int players);

    void choose(int players);
    int chosen() const { return _chosen; }
    engine::Button* size_button(int players) const { return _sizes.value(players); }
    engine::Button* search_button() const { return _search; }
    engine::Button* private_button() const { return _private; }
    engine::Label* description() const { return _description; }

signals:
    void size_chosen(int players);
    void search_asked(int players);
    void private_asked();

private:
    void _describe();

    int _chosen = 0;
    QHash<int, engine::Button*> _sizes;
    engine::Label* _description = nullptr;
    engine::Button* _search = nullptr;
    engine::Button* _private = nullptr;
};
