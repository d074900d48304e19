/*
 * Builds a QAction for a window command and ties an optional page button to it. Both get one
 * tooltip, derived from a hint or from the caption, that names the shortcut.
 */
#include "ui/widgets/command_action.h"

#include <QAbstractButton>
#include <QAction>

namespace quarn::ui {

QString CommandToolTip(const QString& hint, const QKeySequence& shortcut) {
  // Without a shortcut the hint is the whole tooltip.
  if (shortcut.isEmpty()) return hint;
  // NativeText writes the shortcut in the platform's own form, e.g. "Upload (F6)".
  return hint + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) +
         QLatin1Char(')');
}

QAction* MakeCommandAction(QObject* parent, const char* name, const QString& caption,
                           const QKeySequence& shortcut, QAbstractButton* button,
                           const QString& hint) {
  auto* action = new QAction(caption, parent);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  QString tip = hint;
  // With no hint the caption stands in: "&Upload..." becomes "Upload" once the ampersand and the
  // trailing dots are dropped.
  if (tip.isEmpty()) {
    tip = caption;
    tip.remove(QLatin1Char('&'));
    if (tip.endsWith(QStringLiteral("..."))) tip.chop(3);
  }
  action->setToolTip(CommandToolTip(tip, shortcut));
  if (button != nullptr) {
    button->setToolTip(action->toolTip());
    // A click triggers the action, so the action's triggered handlers are the one place the
    // command runs.
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, button, &QAbstractButton::setEnabled);
    // enabledChanged reports only later changes, so the current state is copied across once here.
    button->setEnabled(action->isEnabled());
  }
  return action;
}

}  // namespace quarn::ui
