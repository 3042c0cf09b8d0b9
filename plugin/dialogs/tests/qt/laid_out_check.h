// The look of a window a person reads, checked on real widgets: every control shown whole and
// apart from the others, words where a strings-table key would show, and every widget of any kind
// inside the window and whole.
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

/// Every shown widget of any kind, boxes, tab views and containers as well as controls, lies
/// inside the window and is as large as it must be, but for spin boxes, which may show their
/// arrows alone.
void expectEveryWidgetWhole(QWidget* window);

}  // namespace dialogs_qt_test
