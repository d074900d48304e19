// A command of the window as an action: its menu caption and shortcut, and the button that stands
// for it on a page. The button triggers the action, follows its enabled state and names the
// shortcut in its tooltip, so the command reads the same in the menu, on the button and on the
// keyboard.
#pragma once

#include <QKeySequence>
#include <QString>

class QAbstractButton;
class QAction;
class QObject;

namespace quarn::ui {

// `hint` is the button's tooltip before the shortcut; empty: the action's caption.
QAction* MakeCommandAction(QObject* parent, const char* name, const QString& caption,
                           const QKeySequence& shortcut, QAbstractButton* button = nullptr,
                           const QString& hint = {});

// "Upload (F6)": the tooltip of a command with a shortcut.
QString CommandToolTip(const QString& hint, const QKeySequence& shortcut);

}  // namespace quarn::ui
