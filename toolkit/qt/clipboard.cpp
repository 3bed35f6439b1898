#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

std::string clipboardText() {
  return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toStdString();
}

void setClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}
