/*
 * Adds a veil and then a centring box to a host, which must not be null, and returns both; the
 * veil goes in first so that the box lies above it.
 */
#include "ui/components/modal_layers.h"

#include "engine/center_container.h"
#include "engine/panel.h"
#include "engine/style_box_flat.h"

ModalLayers ModalLayers::add_to(engine::Control* host, const QColor& veil_colour) {
    using MouseFilter = engine::Control::MouseFilter;
    ModalLayers out;
    out.veil = new engine::Panel(QStringLiteral("Velo"));
    out.veil->add_stylebox_override("panel", engine::StyleBoxFlat::make(veil_colour));
    out.veil->set_full_rect();
    out.veil->set_mouse_filter(MouseFilter::Stop);
    host->add_child(out.veil);

    out.centre = new engine::CenterContainer(QStringLiteral("Centro"));
    out.centre->set_full_rect();
    // Presses beside the window pass through to the veil.
    out.centre->set_mouse_filter(MouseFilter::Ignore);
    host->add_child(out.centre);
    return out;
}
