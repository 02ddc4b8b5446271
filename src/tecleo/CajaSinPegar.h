#pragma once
#include <QTextEdit>

// A text box that takes only what is typed into it: pasting (keys, menu, middle button)
// and dropping insert nothing. An exam's text must be typed; a pasted one would also cost
// its marking far more than anything typed in the exam's time.
class CajaSinPegar : public QTextEdit {
    Q_OBJECT

public:
    using QTextEdit::QTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData *) const override { return false; }
    void insertFromMimeData(const QMimeData *) override {}
};
