#include "tecleo/ParrafoEnCurso.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

#include <utility>

namespace parrafo {

void conservaEnCurso(QTextEdit *caja)
{
    // The paragraph that keeps its layout is remembered by a cursor of its own at its start,
    // not by its QTextBlock: the document moves a cursor along with every edit, so that it
    // always names a live paragraph, where the QTextBlock of a paragraph merged away names a
    // freed one. An Enter leaves the kept layout with the first of the two parts, and a
    // cursor that keeps its place on an insert stays there too, even when the Enter is typed
    // at the very start; a join leaves it with the paragraph the cursor ends in.
    auto sigue = [caja, marca = QTextCursor()]() mutable {
        const QTextBlock actual = caja->textCursor().block();
        if (!marca.isNull() && marca.document() == caja->document()) {
            const QTextBlock anterior = marca.block();
            if (anterior.isValid() && anterior != actual)
                anterior.layout()->setCacheEnabled(false);
        }
        if (!actual.isValid())
            return;
        actual.layout()->setCacheEnabled(true);
        marca = QTextCursor(actual);
        marca.setKeepPositionOnInsert(true);
    };
    sigue();
    QObject::connect(caja, &QTextEdit::cursorPositionChanged, caja, std::move(sigue));
}

} // namespace parrafo
