#pragma once

#include "engine/control.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace engine {
class PanelContainer;
class Tween;
} // namespace engine
class Session;

// Short notices that slide down from the top of the view one at a time, stay a few seconds
// and slide up again; a press on a card sends it away at once. Notices pushed while one shows
// wait in order. The layer lets every press through except on a card, and draws above its
// siblings. Notices still waiting when the widget goes are lost with it.
class NoticeCard : public engine::Control {
    Q_OBJECT
public:
    static constexpr double SECONDS = 4.0; // a card stays down this long
    static constexpr double WIDTH = 300.0; // least width of a card
    static constexpr double TOP = 8.0;     // where a card rests, from the top edge, by default
    static constexpr double ABOVE = 4.0;   // a hidden card's bottom edge above the view
    static constexpr double SLIDE_IN = 0.25;
    static constexpr double SLIDE_OUT = 0.2;
    static constexpr int DRAW_ORDER = 40;
    static constexpr const char* LEAVING_META = "yendo";

    struct Notice {
        QString texto;
        QStringList items;
        QImage icono;
        QString clave; // a catalogue key shown instead of `texto`, kept in the current language
    };

    NoticeCard();

    // Queues a notice; shows it at once when no card is busy.
    void push(const QString& text, const QStringList& items = {}, const QImage& icon = {});
    // Queues the translation of `key`, which follows a switch of language while it shows.
    void push_key(const QString& key, const QImage& icon = {});

    // Pushes every notice the session has collected, each with the items at the same index,
    // and empties both of the session's lists.
    void take_notices(Session* session);

    // Where the next cards rest, from the top edge: a screen whose header sits at the top
    // moves them below it.
    void set_top(double px) { _top = px; }
    double top() const { return _top; }

    bool busy() const { return _busy; }
    int queued() const { return int(_queue.size()); }
    // The card on show ("Aviso"), or nullptr.
    engine::PanelContainer* card() const { return _card; }
    // Sends the card away (ignored when it is already leaving or gone).
    void dismiss(engine::PanelContainer* card);

    // The frame colour of a notice's card.
    static QColor color_for(const QStringList& items);

protected:
    void _enter_tree() override;

private:
    void _show_next();
    engine::PanelContainer* _build(const Notice& notice);
    void _slide_in(engine::PanelContainer* card);

    QList<Notice> _queue;
    QPointer<engine::PanelContainer> _card;
    QPointer<engine::Tween> _hold;
    double _top = TOP;
    bool _busy = false;
};
