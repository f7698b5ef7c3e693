/*
 * Builds a popup card around a plaza photo and saves a picture of the card itself, not just of the
 * photo. save() makes the buttons invisible, waits a frame, grabs the scene, cuts the card out and
 * passes it to the saver, whose result arrives in _saved(). `_saving` and the disabled button
 * block a second save meanwhile. The outcome is sent out as a text key through `notice`.
 */
#include "ui/plaza/photo_card.h"

#include "client/photo_saver.h"
#include "engine/box_container.h"
#include "engine/button.h"
#include "engine/label.h"
#include "engine/scene_tree.h"
#include "engine/texture_rect.h"
#include "engine/tr.h"
#include "ui/kit/lobby_ui.h"
#include "ui/palette.h"

#include <QPointer>

#include <cmath>

namespace {
const QColor PALE = QColor::fromRgbF(0.95f, 0.95f, 1.0f, 0.98f);
const QColor INK = QColor::fromRgbF(0.10f, 0.09f, 0.20f);
} // namespace

QString PhotoCard::file_name(const QDateTime& local) {
    QString stamp = local.toString(Qt::ISODate);
    // Colons are not allowed in Windows file names: a time part T12:30:45 becomes _12-30-45. No
    // extension is added here.
    stamp.replace(QLatin1Char(':'), QLatin1Char('-')).replace(QLatin1Char('T'), QLatin1Char('_'));
    return QStringLiteral("plaza_") + stamp;
}

QImage PhotoCard::cut(const QImage& frame, const QRectF& box, const QSizeF& view) {
    if (frame.isNull() || view.isEmpty())
        return {};
    // `box` is in view units and the frame in pixels. A frame 1600 wide for a view of 800 gives a
    // factor of 2, so x 100 and width 200 become 200 and 400.
    const double sx = frame.width() / view.width();
    const double sy = frame.height() / view.height();
    const QRect pixels(int(std::round(box.x() * sx)), int(std::round(box.y() * sy)),
                       int(std::round(box.width() * sx)), int(std::round(box.height() * sy)));
    // QImage::copy() would pad the part outside the frame with blank pixels, so the box is clipped
    // first.
    const QRect clipped = pixels.intersected(frame.rect());
    return clipped.isEmpty() ? QImage() : frame.copy(clipped);
}

PhotoCard::PhotoCard(const QImage& photo, const QString& inviter, const QString& partner,
                     int plaza, const QDate& day)
    : PhotoCard(photo, inviter, partner, plaza, day, PhotoSaver::can_save(), PhotoSaver::save) {}

// Takes the ability to save and the saver as arguments, so the card does not depend on the
// platform's own. Without saving, a screenshot hint replaces the save button.
PhotoCard::PhotoCard(const QImage& photo, const QString& inviter, const QString& partner,
                     int plaza, const QDate& day, bool can_save, SaveFn save)
    : PlazaPopup(QStringLiteral("Foto"), Qt::white), _saver(std::move(save)) {
    auto box = Palette::neon_box(Qt::white, PALE, 3, 6);
    box->set_content_margins(10);
    add_stylebox_override("panel", box);

    _picture = new engine::TextureRect(photo, QStringLiteral("Imagen"));
    _picture->set_expand(true);
    _picture->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    _picture->set_smooth(false);
    _picture->set_custom_minimum_size(PICTURE);
    column()->add_child(_picture);

    add_line(QStringLiteral("Nombres"), inviter + QStringLiteral(" & ") + partner, 11, INK, true);
    const QString date = QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
    engine::Label* caption = add_line(QStringLiteral("Pie"), QString(), 10, INK, true);
    engine::Tr::follow(caption, [caption, plaza, date] {
        caption->set_text(engine::Tr::format(engine::Tr::t(QStringLiteral("PLAZA_PHOTO_CAPTION")),
                                             {plaza, date}));
    });

    if (!can_save)
        _hint = add_line(QStringLiteral("ConsejoCaptura"), QStringLiteral("PLAZA_PHOTO_SCREENSHOT"),
                         10, INK, false, PICTURE.width());
    _buttons = new engine::HBoxContainer(QStringLiteral("BotonesFoto"));
    _buttons->set_separation(6);
    _buttons->set_alignment(engine::BoxContainer::Align::Center);
    column()->add_child(_buttons);
    if (can_save) {
        _save = new engine::Button(QString(), QStringLiteral("GuardarFoto"));
        _save->set_text_key(QStringLiteral("PLAZA_PHOTO_SAVE"));
        _save->set_custom_minimum_size(QSizeF(0, 30));
        _save->set_font_size(10);
        _save->setFocusPolicy(Qt::NoFocus);
        LobbyUi::neon_button(_save, Palette::GREEN, true);
        _buttons->add_child(_save);
        connect(_save, &engine::Button::pressed, this, &PhotoCard::save);
    }
    add_close_button(_buttons);
}

void PhotoCard::save() {
    if (!_save || _saving || !tree())
        return;
    _saving = true;
    _save->set_disabled(true);
    // The card is saved without its buttons: hide them for exactly the frame read back.
    _buttons->set_tint(engine::Tint(1, 1, 1, 0));
    // The new tint reaches the picture only when the scene is drawn again, hence the wait.
    tree()->call_next_frame(this, [this] {
        engine::SceneTree* t = tree();
        const QSizeF view = t->sceneRect().size();
        const QImage frame = t->grab(view.toSize());
        _buttons->set_tint(engine::Tint());
        const QRectF card = mapRectToScene(local_rect());
        // The buttons were made transparent rather than hidden, so the layout did not move and
        // their top still marks where the picture ends, plus 4 units of margin.
        const double bottom = _buttons->mapToScene(QPointF()).y() + 4.0;
        const QImage image = cut(frame, QRectF(card.topLeft(), QPointF(card.right(), bottom)), view);
        // The saver may answer after the card has been closed; the guarded pointer is then null
        // and the result is dropped.
        QPointer<PhotoCard> self = this;
        _saver(image, file_name(QDateTime::currentDateTime()), [self](bool ok) {
            if (self)
                self->_saved(ok);
        });
    });
}

void PhotoCard::_saved(bool ok) {
    _saving = false;
    if (!ok) {
        _save->set_disabled(false);
        emit notice(QStringLiteral("PLAZA_PHOTO_NOT_SAVED"));
        return;
    }
    // After a success the button stays disabled, so the same card is not saved twice.
    _save->set_text_key(QStringLiteral("PLAZA_PHOTO_SAVED_BUTTON"));
    emit notice(QStringLiteral("PLAZA_PHOTO_SAVED_GALLERY"));
}
