#pragma once

#include "ui/plaza/plaza_popup.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <functional>

namespace engine {
class Button;
class HBoxContainer;
class Label;
class TextureRect;
} // namespace engine

// The photo card "Foto" of two figures who posed together: the picture, their names, the
// plaza and the day, and either the gallery button "GuardarFoto" or, where the system has no
// gallery (desktop), the hint "ConsejoCaptura". Saving reads the card back from the drawn
// frame without its buttons and hands it to the saver; a failed save leaves the card open with
// the button enabled again. Toasts go out by `notice`.
class PhotoCard : public PlazaPopup {
    Q_OBJECT
public:
    using SaveFn = std::function<void(const QImage&, const QString&, std::function<void(bool)>)>;
    static constexpr QSizeF PICTURE{220.0, 150.0};

    PhotoCard(const QImage& photo, const QString& inviter, const QString& partner, int plaza,
              const QDate& day, bool can_save, SaveFn save);
    // The same with the system's gallery saver.
    PhotoCard(const QImage& photo, const QString& inviter, const QString& partner, int plaza,
              const QDate& day);

    // "plaza_" and the local date and time, ISO form, with ":" as "-" and "T" as "_".
    static QString file_name(const QDateTime& local);
    // The part of a frame read back that shows `box` of a view of `view` size: scaled to the
    // frame's pixels, whole pixels, clipped to the frame.
    static QImage cut(const QImage& frame, const QRectF& box, const QSizeF& view);

    // The save button's press: reads the card back after the next frame, then saves.
    void save();

    engine::TextureRect* picture() const { return _picture; }
    engine::Button* save_button() const { return _save; }
    engine::Label* hint() const { return _hint; }
    engine::HBoxContainer* buttons() const { return _buttons; }

signals:
    void notice(const QString& key);

private:
    void _saved(bool ok);

    SaveFn _saver;
    engine::TextureRect* _picture = nullptr;
    engine::Label* _hint = nullptr;
    engine::Button* _save = nullptr;
    engine::HBoxContainer* _buttons = nullptr;
    bool _saving = false;
};
