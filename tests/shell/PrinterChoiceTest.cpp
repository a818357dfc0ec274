// The printer choice as a clerk meets it from the main window: worked from the keyboard alone
// (Tab through every control with its focus mark, Space opening the list, Enter printing), a
// PDF folder that takes no file named with its cause, and a label sheet the print cannot
// take told before the printer is asked for.

#include <unistd.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "MainWindowFixture.h"
#include "PrintTestSupport.h"
#include "platform/Printer.h"
#include "printing/SelPrinter.h"
#include "records/History.h"
#include "shell/Startup.h"
#include "store/MainForm.h"

using namespace bw;

namespace {

using PrinterChoice = test::MainWindowTest;

// The keyboard's place in the window once it is in front.
bool keyboardIn(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) && QTest::qWaitFor([window] {
               QWidget* focus = QApplication::focusWidget();
               return focus && window->isAncestorOf(focus);
           });
}

void press(QWidget* window, Qt::Key key) {
    QTest::keyClick(window->windowHandle(), key);
    QApplication::processEvents();
}

TEST_F(PrinterChoice, WorksFromTheKeyboardAloneAndEnterPrints) {
    // The print service asked for the list and the printers within its bound.
    const test::Deadline deadline(25'000, "the printer choice and the print");
    MainWindow* w = start();
    ASSERT_NE(w, nullptr);
    const QString format = MF().CurrentFormat();
    const QString pdf = folder_.file("enter.pdf");
    QStringList visited;
    bool focusMarked = false, listOpened = false, closedByEnter = false;
    test::whenShown<SelPrinter>([&](SelPrinter* d) {
        d->COMB->setCurrentText(kPdfPrinterName);
        d->PdfFile->setText(pdf);
        if (!keyboardIn(d)) return d->COM_Click(1);
        QWidget* first = QApplication::focusWidget();
        const QImage unmarked = first->grab().toImage();
        // Tab goes round every control and back.
        for (int i = 0; i < 6; ++i) {
            press(d, Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            visited << (f ? f->metaObject()->className() + QString(":") +
                                (qobject_cast<QPushButton*>(f)
                                     ? qobject_cast<QPushButton*>(f)->text()
                                     : QString())
                          : QString("none"));
        }
        // Back where it began, the control now shows that the keyboard is there.
        focusMarked = QApplication::focusWidget() == first && first->grab().toImage() != unmarked;
        // Space opens the list; Esc there (the list has the keyboard) closes only the list,
        // the printer as picked.
        const QPointer<SelPrinter> open(d);
        press(d, Qt::Key_Space);
        listOpened = d->COMB->view()->isVisible();
        if (QWidget* list = QApplication::activePopupWidget()) press(list, Qt::Key_Escape);
        if (!open || !d->isVisible() || d->COMB->currentText() != kPdfPrinterName) return;
        // Enter in the list is 确定.
        press(d, Qt::Key_Return);
        closedByEnter = !open || !open->isVisible();
        if (!closedByEnter) d->COM_Click(1);
    });
    w->COM_Click(0);  // 打印单据
    EXPECT_EQ(visited.join(", ").toStdString(),
              "QLineEdit:, QLineEdit:, QPushButton:浏览…, QPushButton:确定, QPushButton:取消, "
              "QComboBox:");
    EXPECT_TRUE(focusMarked);
    EXPECT_TRUE(listOpened);
    ASSERT_TRUE(closedByEnter);
    EXPECT_EQ(CountBills(format), 1);
    EXPECT_EQ(test::PdfPageCount(pdf), 1);
}

// In the child: the bill printed to a PDF file in the folder "ro" of the child's folder, which
// takes no file.
TEST(PrinterChoiceChild, DISABLED_PrintsIntoAReadOnlyFolder) {
    ASSERT_TRUE(Main({"bellweft", "--data-dir", test::ChildFolder()}));
    MainWindow* w = TheMainWindow();
    ASSERT_NE(w, nullptr);
    const QString folder = QDir(test::ChildFolder()).filePath("ro");
    test::ScriptedAnswers answers;
    test::ChoosePdf(QDir(folder).filePath("bill.pdf"));
    w->COM_Click(0);
    EXPECT_EQ(answers.lastMessage(), "PDF文件夹“" + folder + "”不能写入（磁盘是只读的）！");
    EXPECT_EQ(CountBills(MF().CurrentFormat()), 0);
    w->close();
}

TEST_F(PrinterChoice, APdfFolderThatTakesNoFileIsNamedWithItsCause) {
    // A file system mounted read-only over the folder, in a mount namespace of the child's own.
    const QString script =
        "mkdir -p \"$1/ro\" && mount -t tmpfs -o ro,size=1m bw \"$1/ro\" && shift && exec \"$@\"";
    const QStringList unshare{"unshare", ::geteuid() == 0 ? "-m" : "-rm", "sh", "-c"};
    if (QProcess::execute(unshare[0], unshare.mid(1) + QStringList{"exit 0"}) != 0)
        GTEST_SKIP() << "no mount namespace here for a read-only folder";
    QString output;
    EXPECT_TRUE(test::RunChildTest("PrinterChoiceChild.DISABLED_PrintsIntoAReadOnlyFolder",
                                   folder_.path(), &output,
                                   unshare + QStringList{script, "sh", folder_.path()}))
        << output.toStdString();
}

TEST_F(PrinterChoice, ALabelSheetThePrintCannotTakeIsToldBeforeThePrinterIsAskedFor) {
    const test::Deadline deadline(25'000, "the label prints and the printer choice");
    MainWindow* w = start();
    ASSERT_NE(w, nullptr);
    w->BuildPage(3);
    MainForm& mf = MF();
    bool asked = false;
    // Cancels the printer choice should it come up.
    const auto cancelChoice = [&asked] {
        test::InDialog([&asked](SelPrinter* d) {
            if (!d->isVisible()) return;
            asked = true;
            d->COM_Click(1);
        });
    };
    test::ScriptedAnswers answers;
    for (const auto& [across, down, told] :
         {std::tuple{"150", "4", "横向数量“150”不在1～100之间，标签没有打印！"},
          std::tuple{"2", "0", "纵向数量“0”不在1～200之间，标签没有打印！"},
          std::tuple{"2", "201", "纵向数量“201”不在1～200之间，标签没有打印！"}}) {
        mf.TNum[0]->setText(across);
        mf.TNum[1]->setText(down);
        for (int button : {14, 15}) {
            cancelChoice();
            mf.CB[button]->click();
            QTest::qWait(20);
            EXPECT_EQ(answers.lastMessage(), told) << button;
            EXPECT_FALSE(asked) << button << ": the printer choice came up";
        }
    }
    // Within the range the printer is asked for.
    mf.TNum[0]->setText("100");
    mf.TNum[1]->setText("200");
    cancelChoice();
    mf.CB[14]->click();
    EXPECT_TRUE(asked);
}

}  // namespace
