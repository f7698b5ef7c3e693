#pragma once

#include "engine/panel_container.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

struct CardRecord;
class IconGlyph;
class QFontMetricsF;
class CardPointsLine;
namespace engine {
class HBoxContainer;
class Label;
class StyleBoxFlat;
class StyleBoxTexture;
class TextureRect;
class Tween;
} // namespace engine

// The face of one playing card in pixel art: a frame in the card's colour, a title band, the
// attack-vector icon with 1 to 4 value stars, a picture window and a points line. Faces: a
// malware card (optionally legendary), an action card ("ayuda", "alto", "roba") and a duel move
// or wildcard. Over the face it offers the effects the match screens animate: a pulsing glow
// behind the card, a shine band sweeping across it, an "x2" bonus badge that doubles the points
// shown and a minus sign that turns the points into damage. It never takes the pointer, so
// callers put it inside their own buttons. Labels inside a card keep their small sizes (the text
// floor leaves controls of this class alone).
class CardView : public engine::PanelContainer {
    Q_OBJECT
public:
    static constexpr const char* ART = "assets/arte/cartas/";
    static constexpr int MAX_STARS = 4;
    static constexpr int SIDE = 4;
    static constexpr int TITLE_MIN = 7;
    static constexpr int TITLE_MAX = 9;
    static constexpr int TITLE_LINES = 2;
    // A name of several hyphened pieces on a small card takes a third line before its letters
    // shrink under TITLE_MIN ("MAN-IN-" "THE-" "BROWSER" on a phone's hand).
    static constexpr int TITLE_LINES_SMALL = 3;
    static constexpr int THIRD_LINE_FROM = 44; // narrower cards keep their picture instead
    static constexpr int BAND_MARGIN = 2; // the title band's edge above and below the text
    static constexpr int STAR = 7;
    static constexpr int MINUS_WIDTH = 4;
    static constexpr int MINUS_THICK = 1;
    static constexpr int MINUS_GAP = 1;
    static constexpr double MINUS_HEIGHT = 0.55;
    static constexpr double DEFAULT_SHINE = 0.6;
    static const QHash<QString, QString>& ACTION_NAMES();
    static const QHash<QString, QString>& ACTION_EFFECTS();
    static const QHash<QString, QString>& TITLE_BREAKS();

    explicit CardView(const QString& name = {});
    ~CardView() override;

    // A record with "malware", "vector", "valor" and optionally "legendaria" (the legendary
    // card's name, empty for an ordinary card); an empty record (or one without a malware name)
    // shows the blank card.
    void show_card(const QJsonObject& record);
    void show_card(const CardRecord& card, const QString& legendary = {});
    void show_action(const QString& kind);
    void show_move(const QString& move, const QColor& color, const QString& picture,
                   const QString& caption = {});
    void set_bonus(bool on);
    void set_caption(const QString& text);
    void set_aura(bool on);
    void shine(double seconds = DEFAULT_SHINE);

    QColor frame_color() const { return _frame_color; }
    bool shows_minus() const;
    bool has_points() const { return _has_points; }
    int points() const { return _points; }
    bool bonus() const;
    bool aura_pulsing() const;
    double aura_alpha() const; // 0 while the aura is off
    bool shining() const;      // a shine sweep is running
    // The points read as damage: set before show_card.
    bool damage = false;

    static QString display_name(const QString& malware);
    // Whether `title` fits `max_lines` lines of `room` px, broken at spaces and after hyphens.
    static bool title_fits(const QString& title, const QFontMetricsF& fm, double room,
                           int max_lines);
    static QImage illustration(const QString& name);
    static QString illustration_path(const QString& name);
    static int stars_for(int value);
    static engine::Label* bonus_badge();

protected:
    void _on_resized() override;
    void _enter_tree() override;

private:
    void _clear_stars();
    void _set_stars(int count);
    void _set_frame(const QColor& color, const QColor& drawn, bool aura = true);
    void _set_picture(const QImage& picture);
    void _write_points();
    void _fit();
    void _action_texts();
    void _place_badge();

    std::shared_ptr<engine::StyleBoxTexture> _frame_box;
    std::shared_ptr<engine::StyleBoxFlat> _aura_box;
    engine::Control* _aura = nullptr;
    engine::Label* _title = nullptr;
    IconGlyph* _vector_icon = nullptr;
    engine::HBoxContainer* _stars_row = nullptr;
    QList<engine::TextureRect*> _stars;
    IconGlyph* _fallback = nullptr;
    engine::TextureRect* _picture = nullptr;
    CardPointsLine* _points_line = nullptr;
    engine::Control* _shine_layer = nullptr;
    engine::TextureRect* _shine_band = nullptr;
    engine::Control* _stamp = nullptr;
    engine::Label* _badge = nullptr;

    QColor _frame_color;
    int _points = 0;
    bool _has_points = false;
    QString _action_kind; // the action card on show, if one is
    QString _named;       // the card or move whose name the title shows
    QPointer<engine::Tween> _pulse;
    bool _aura_on_enter = false;
    QPointer<engine::Tween> _shine_tween;
};
