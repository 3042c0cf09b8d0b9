// The look of a window a person reads, checked on real widgets: every control shown whole and
// apart from the others, and words where a strings-table key would show.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace dialogs_qt_test {

/// Whether `text` is a strings-table key (one of `keyPrefixes`, as "STR_", then capitals, digits
/// and underscores) and not a word for a person.
bool isStringKey(const QString& text, const QStringList& keyPrefixes);

/// Every shown control (labels, buttons, fields, tables, progress bars, pop-ups, pictures and
/// drawings) lies inside the window, is as wide and high as it must be, overlaps no other, and is
/// not cut: as wide as it asks to be, but for fields and tables, which scroll their contents.
/// The window's title, the labels, buttons, box titles and pop-up items show no key of
/// `keyPrefixes`.
void expectLaidOutForAPerson(QWidget* window, const QStringList& keyPrefixes);

}  // namespace dialogs_qt_test
