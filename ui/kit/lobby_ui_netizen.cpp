/*
 * Stands a resting figure above a label's text and keeps it there as the label changes.
 * empty_netizen() creates the figure, reserves its room as the top margin of the label's box and
 * connects the label's signals. place_empty_netizen() works out the position afresh from the
 * label's size, text and box and from the scale stored in its meta, so it can run at any time and
 * in any number.
 */
#include "ui/kit/lobby_ui.h"

#include "client/session.h"
#include "engine/animated_sprite.h"
#include "engine/scene_tree.h"
#include "ui/arte/avatar.h"
#include "ui/arte/netizen_art.h"

#include <QFontMetricsF>
#include <QPointer>
#include <cmath>

namespace {
constexpr const char* SCALE_META = "_escala_vacio";

// A label in a tree is answered from that tree alone, even when it has no session; only a label
// outside any tree takes the first session found among the live trees.
Session* find_session(const engine::Label* label) {
    if (label->tree())
        return qobject_cast<Session*>(label->tree()->find_node(QStringLiteral("Session")));
    for (engine::SceneTree* tree : engine::SceneTree::instances()) {
        if (auto* s = qobject_cast<Session*>(tree->find_node(QStringLiteral("Session"))))
            return s;
    }
    return nullptr;
}
} // namespace

void LobbyUi::empty_netizen(engine::Label* label, int scale, Session* session) {
    if (!label)
        return;
    scale = std::max(1, scale);
    if (!session)
        session = find_session(label);
    QString look = session ? session->my_netizen() : QString();
    // Without a chosen look the figure is coloured from the player's name, or from an empty name
    // when there is no session.
    if (look.isEmpty())
        look = Avatar::color_for(session ? session->settings().player_name : QString());

    // The old figure goes at once, so a repeated call leaves one figure and the lookup by name
    // finds the new one.
    if (auto* old = label->find_node(FIGURE_NAME)) {
        old->setParentItem(nullptr);
        delete old;
    }
    engine::AnimatedSprite* figure = NetizenArt::sprite(QStringLiteral("descansar"), look);
    figure->set_name(FIGURE_NAME);
    figure->set_scale_xy(QPointF(scale, scale));
    label->add_child(figure);
    // Stored before the box changes: on a repeated call the signals are already connected, and
    // placing must not use the former scale.
    label->set_meta(SCALE_META, scale);

    auto box = std::make_shared<engine::StyleBox>();
    // The extra 2 px are the gap between figure and text that place_empty_netizen() subtracts
    // again. The box holds nothing but this margin and replaces any earlier "normal" override.
    box->content_margins.setTop(NetizenArt::SIZE.height() * scale + 2);
    label->add_stylebox_override("normal", box);

    // The flag keeps repeated calls from connecting the same signals again; they only change the
    // figure and the margin.
    if (!label->has_meta("_vacio_conectado")) {
        label->set_meta("_vacio_conectado", true);
        QPointer<engine::Label> guard(label);
        auto place = [guard] { place_empty_netizen(guard); };
        QObject::connect(label, &engine::Control::resized, label, place);
        QObject::connect(label, &engine::Control::minimum_size_changed, label, place);
        QObject::connect(label, &engine::Control::theme_changed, label, place);
    }
    place_empty_netizen(label);
}

void LobbyUi::place_empty_netizen(engine::Label* label) {
    if (!label)
        return;
    auto* figure = label->find<engine::AnimatedSprite>(FIGURE_NAME);
    if (!figure)
        return;
    const int scale = std::max(1, label->meta(SCALE_META, 1).toInt());
    const double figure_h = NetizenArt::SIZE.height() * scale;
    const engine::StyleRef box = label->theme_stylebox("normal");
    const double margin = box ? box->content_margins.top() : 0.0;
    const QFontMetricsF fm(label->theme_qfont());
    const double line_h = fm.height() + label->theme_constant("line_spacing");
    // An empty label counts as one line, so the figure stays where it would be above a single line
    // of text.
    const double text_h = std::max(1, label->line_count()) * line_h;
    double top = margin;
    // Centred text lies in the middle of what the margin leaves. For a figure 32 px tall, a margin
    // of 34, a label 100 px high and 16 px of text, top is 34 + (100 - 34 - 16) / 2 = 59 and the
    // figure's y is 59 - 32 - 2 = 25. Other alignments are treated as starting at the margin.
    if (label->v_align() == engine::Label::VAlign::Center)
        top += (label->size().height() - margin - text_h) / 2;
    const double x = std::floor((label->size().width() - NetizenArt::SIZE.width() * scale) / 2);
    const double y = std::floor(top - figure_h - 2);
    figure->setPos(x, y);
}
