// The table's real view over a form of a client on fakes, drawn with the
// program's own pictures, for tests that click and type into it as a person
// does.
#pragma once

#include <QPoint>
#include <QTest>

#include "platform/form.h"
#include "platform/qt/art/picture_art.h"
#include "platform/qt/form_view.h"

namespace tw::testing {

struct TableView {
    explicit TableView(platform::Form &form)
        : widget(form, [this](int id) { return art.Picture(id); }) {
        widget.Sync();
    }

    // Shows the window and makes it the active one, so that keys reach it.
    bool Activate() {
        widget.show();
        widget.activateWindow();
        return QTest::qWaitForWindowActive(&widget);
    }

    // A left click in the middle of the element.
    void ClickMiddle(const platform::Element &element) {
        QTest::mouseClick(
            &widget, Qt::LeftButton, Qt::NoModifier,
            QPoint(element.Left + element.Width / 2, element.Top + element.Height / 2));
    }

    platform::qt::art::PictureArt art;
    platform::qt::FormView widget;
};

}  // namespace tw::testing
