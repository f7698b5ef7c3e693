#pragma once

#include "engine/button.h"

#include <QColor>
#include <QString>

// One reward of the road, "Premio_<track>_<level>": the item's preview, a zeroroda with the
// amount, or "?" for a reward not announced yet, over a stripe in the track's colour, with a
// tick when the player has it, a padlock when the level is reached but the paid track is not
// owned, and a yellow frame when it is the next one to reach. Its metas "premio" (the item's
// id, "zerorodas:<amount>" or "") and "estado" ("tuyo", "pase" or "falta") tell what a press
// describes.
class PassRewardBox : public engine::Button {
    Q_OBJECT
public:
    struct Reward {
        QString track; // "pagado" or "gratis"
        int level = 0;
        QString item;  // a cosmetic id, or ""
        int coins = 0; // bits, when there is no item
        QString state; // see box_state of PassRules
        bool next = false;
        QSizeF size;
    };

    explicit PassRewardBox(const Reward& reward);

    QString premio() const { return meta("premio").toString(); }
    QString estado() const { return meta("estado").toString(); }
    QString track() const { return _track; }
    int level() const { return _level; }

private:
    void _style(const QColor& accent, bool item, bool next);
    void _add_picture(const Reward& reward, const QColor& accent);
    void _add_marks(const Reward& reward);

    QString _track;
    int _level;
};
