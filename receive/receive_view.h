#pragma once

#include <QPlainTextEdit>

// The receive area's widget.
class ReceiveView : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
};
