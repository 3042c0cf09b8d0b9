// What the layout plug-in's dialog tests on Qt share: its staged bundle (string table and wait
// frames), its windows registered, and a Qt port on them.
#pragma once

#include <QWidget>
#include <memory>

#include "cf/bundle.h"
#include "dialogs/layout_strings.h"
#include "settings/canvas_list_records.h"
#include "ui/qt_port.h"

namespace layout::qttest {

struct LayoutQtDialogs {
    LayoutQtDialogs();
    ~LayoutQtDialogs();
    /// Lets queued calls, paints and timers run for about `milliseconds`.
    void settle(int milliseconds = 20);

    std::shared_ptr<const cf::Bundle> bundle;
    LayoutStrings strings;
    ui::QtPort port;
};

/// The window laid out for a person, with none of the plug-in's string keys showing.
void expectLaidOutForAPerson(QWidget* window);

/// Three printers with their print plug-ins, as discovery lists them.
XMLFileDataInfoStr threePrinters();

}  // namespace layout::qttest
