#pragma once
// The ready formats of a new database in the main window as a clerk fills and prints them:
// boxes typed or pasted into by caption, records imported through the mapping window, the
// bill, the batch or the label page printed to a PDF file and read back, and the history as it
// is recorded and as its page shows it.

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QRectF>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <utility>

#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "common/Database.h"
#include "platform/Grid.h"
#include "records/BatchRows.h"
#include "records/History.h"
#include "records/ui/InputMap.h"
#include "shell/TabStrip.h"
#include "store/BoxAccessors.h"
#include "store/MainForm.h"
#include "store/TextBox.h"

namespace bw::test {

// The program started on a new database, its window active and the deposit slip shown.
class ReadyFormats : public test::MainWindowTest {
protected:
    void SetUp() override {
        test::MainWindowTest::SetUp();
        w_ = start();
        ASSERT_NE(w_, nullptr);
        w_->activateWindow();
        settle();
    }

    // Types the text into the captioned box as the clerk does, or pastes it (the digit cells
    // take no letters from the keys), and leaves the box for `next`.
    TextBox* type(const QString& caption, const QString& text, const QString& next,
                  bool pasted = false) {
        TextBox* box = test::textBoxCaptioned(caption);
        TextBox* after = test::textBoxCaptioned(next);
        EXPECT_TRUE(box && after) << caption.toStdString();
        if (!box || !after) return nullptr;
        box->setFocus();
        settle();
        box->SetText(QString());
        if (pasted) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box->Editor(), Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(box->Editor(), text);
        }
        after->setFocus();
        settle();
        return box;
    }
    // The text of the captioned box.
    static QString text(const QString& caption) {
        TextBox* box = test::textBoxCaptioned(caption);
        return box ? box->Text() : QStringLiteral("(no box)");
    }
    // The last bill number recorded of the format shown; 0 when none.
    static int bills() { return LastBillNumber(MF().CurrentFormat()); }
    // The value the box captioned so held in each recorded bill, by bill number.
    static QStringList recorded(const QString& caption) {
        Recordset rs;
        OpenRecordset(rs, "SELECT Con FROM 历史 WHERE Fmt=? AND CID=? ORDER BY ID",
                      {MF().CurrentFormat(), BoxRecordId(test::textBoxCaptioned(caption))});
        QStringList values;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) values << rs.Text("Con");
        return values;
    }
    // Imports the CSV lines (a header line first) through the import button and the mapping
    // window, columns A, B, ... into the boxes captioned so (by default A into 用途 and B into
    // 小写); every other box is left unmapped.
    void importBatch(const QByteArray& lines, const QStringList& boxes = {"用途", "小写"}) {
        const QString path = folder_.file("slips.csv");
        ASSERT_TRUE(test::WriteFile(path, lines));
        {
            test::ScriptedAnswers answers;
            answers << path;
            w_->COM_Click(10);
        }
        InputMap* map = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<InputMap*>(top); m && m->isVisible()) map = m;
        ASSERT_NE(map, nullptr);
        for (int c = 0; c < boxes.size(); ++c)
            map->M1Grid->SetTextMatrix(test::textBoxCaptioned(boxes[c])->Index(), 4,
                                       ColumnLetters(c + 1));
        map->COM_Click(0);
    }
    // Prints to the PDF file by the command (0 the bill shown, 1 the batch, -1 the label page
    // shown), questions answered as given (else as by default, 否); the messages shown.
    QStringList print(int command, const QString& pdf, const QVariantList& replies = {}) {
        QFile::remove(pdf);
        test::ScriptedAnswers answers;
        for (const QVariant& reply : replies) answers << reply;
        test::ChoosePdf(pdf);
        if (command < 0)
            MF().CB[14]->click();
        else
            w_->COM_Click(command);
        settle();
        return answers.messages();
    }
    // The label page shown, its sheet `across` x `down` labels over an area of `width` x
    // `height` mm.
    void labelSheet(const char* across, const char* down, const char* width, const char* height) {
        w_->SST->SetTab(3);
        settle();
        for (auto [i, v] : {std::pair{0, across}, {1, down}, {3, width}, {4, height}})
            MF().TNum[i]->setText(v);
    }
    // The slip's running number `n`.
    static QString runningNumber(int n) {
        return QString("BW-JZD-20130411-%1").arg(n, 4, 10, QChar('0'));
    }
    // The words of a page that begin inside the rectangle (millimetres), joined.
    static QString wordsIn(const test::PdfPage& page, const QRectF& area) {
        QString words;
        for (const test::PdfWord& word : page.words)
            if (area.contains(word.xMin, word.yMin)) words += word.text;
        return words;
    }
    // The words of each page of a PDF file, joined.
    static QStringList pageTexts(const QString& pdf) {
        QStringList texts;
        for (const test::PdfPage& page : test::ReadPdf(pdf)) {
            QString t;
            for (const test::PdfWord& word : page.words) t += word.text;
            texts << t;
        }
        return texts;
    }

    // The newest bill the history page shows, 0 when none; then the `back` page again.
    int newestShown(int back = 0) {
        w_->SST->SetTab(2);
        settle();
        const Grid& g = *MF().MSF[2];
        const int newest = g.Rows() > g.FixedRows() ? g.TextMatrix(g.FixedRows(), 0).toInt() : 0;
        w_->SST->SetTab(back);
        settle();
        return newest;
    }

    MainWindow* w_ = nullptr;
};

}  // namespace bw::test
