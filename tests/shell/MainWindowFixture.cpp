/*
 * Helpers that drive the real program end to end. SetUp and TearDown close the database and
 * release the instance lock, so each test starts the entry cold on its own data folder. start runs
 * the entry and lets events settle, and closeWindow shuts the window the way a user does. The
 * import helpers answer the file dialog through ScriptedAnswers, then fill the import window's
 * mapping grid. The chooser and format-list helpers poll every 5 ms on a timer that deletes
 * itself, because the command that opens those windows blocks until they close.
 */
#include "MainWindowFixture.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "common/Common.h"
#include "common/Database.h"
#include "common/SelFormat.h"
#include "library/FormatListData.h"
#include "library/ui/FmtList.h"
#include "platform/AppFolder.h"
#include "platform/Grid.h"
#include "records/ui/InputMap.h"
#include "shell/Startup.h"
#include "store/BoxCaption.h"
#include "store/BoxModel.h"
#include "store/MainForm.h"
#include "store/PictureBox.h"
#include "store/TextBox.h"

namespace bw::test {

void MainWindowTest::SetUp() {
    CloseDatabase();
    ReleaseInstanceLock();
    SetPauseMillisPerPass(0);
}

void MainWindowTest::TearDown() {
    // A layout the test changed goes with the window, unsaved.
    dlg::SetAnswerer([](const dlg::Shown& s) -> QVariant {
        if (s.kind != dlg::Shown::Message) return QVariant();
        // The low three bits of the style are the button set. OkOnly is answered Ok, OkCancel is
        // answered Cancel, and any other set is answered No, so a layout question is declined.
        const int buttons = s.style & 7;
        return int(buttons == dlg::OkOnly     ? dlg::Ok
                   : buttons == dlg::OkCancel ? dlg::Cancel
                                              : dlg::No);
    });
    closeWindow();
    InstallDefaultAnswerer();
    ReleaseInstanceLock();
    CloseDatabase();
    SetAppPath(folder_.path());
}

QStringList MainWindowTest::arguments() const {
    return {QStringLiteral("bellweft"), QStringLiteral("--data-dir"), folder_.path()};
}

MainWindow* MainWindowTest::start(bool* ran) {
    // The database is closed first, so the entry opens the data folder's database itself.
    CloseDatabase();
    const bool r = Main(arguments());
    if (ran) *ran = r;
    settle();
    return TheMainWindow();
}

void MainWindowTest::closeWindow() {
    if (MainWindow* w = TheMainWindow()) {
        w->close();
        // When called outside an event loop, processEvents does not run deferred deletions, so
        // they are delivered here. This makes sure the window is destroyed before the next step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

void MainWindowTest::settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QImage MainWindowTest::grab() {
    MainWindow* w = TheMainWindow();
    return w ? w->grab().toImage() : QImage();
}

void MainWindowTest::importRecords(int n, int box) {
    const QString path = folder_.file("records.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray text = "客户\r\n";
    for (int i = 1; i <= n; ++i) text += "客户" + QByteArray::number(i) + "\r\n";
    f.write(text);
    f.close();
    MainWindow* w = TheMainWindow();
    ASSERT_NE(w, nullptr);
    {
        // The scope hands the CSV path to the file dialog that command 10 opens and ends before
        // the import window is driven.
        ScriptedAnswers answers;
        answers << path;
        w->COM_Click(10);
    }
    InputMap* map = shownWindow<InputMap>();
    ASSERT_NE(map, nullptr);
    // Column 4 of the box's row takes the CSV column letter the box reads from.
    map->M1Grid->SetTextMatrix(box, 4, "A");
    map->T[0]->setText("2");
    map->T[1]->setText(QString::number(n + 1));
    map->COM_Click(0);
}

int MainWindowTest::historyBills() {
    Recordset rs;
    // History holds one row per box of a bill, so counting distinct IDs counts bills.
    OpenRecordset(rs, "SELECT DISTINCT ID FROM 历史 WHERE Fmt=?", {MF().CurrentFormat()});
    return rs.RecordCount();
}

void answerChooser(const QString& text, bool cancel) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text, cancel] {
        SelFormat* d = SelFormat::Current();
        // Until the chooser is visible the timer keeps ticking and tries again in 5 ms.
        if (!d || !d->isVisible()) return;
        if (!cancel && !text.isNull()) d->CMB->setEditText(text);
        d->COM_Click(cancel ? 1 : 0);
        poll->deleteLater();
    });
    poll->start(5);
}

void answerFormatList(const QString& name) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, name] {
        FmtList* w = FmtList::Current();
        if (!w || !w->isVisible()) return;
        Grid& g = w->grid();
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            if (g.TextMatrix(r, kFormatListNameCol) == name) g.SetRow(r);
        w->COM_Click(0);
        poll->deleteLater();
    });
    poll->start(5);
}

bool pressEsc(QWidget* window) {
    // A QPointer is used because Esc may close and delete the window, which the later checks must
    // notice.
    QPointer<QWidget> w(window);
    window->activateWindow();
    const auto keyboardInside = [&w] {
        QWidget* focus = QApplication::focusWidget();
        return w && QApplication::activeWindow() == w && (!focus || w->isAncestorOf(focus));
    };
    // Esc is sent only once the window is active and the focus is inside it. Otherwise the code
    // falls through, and the window is closed directly.
    if (QTest::qWaitForWindowActive(window) && QTest::qWaitFor(keyboardInside))
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    if (!w || !w->isVisible()) return true;
    w->close();
    return false;
}

TextBox* textBoxCaptioned(const QString& caption) {
    for (TextBox* t : MF().TT) {
        BoxCaption* l = CaptionLabel(t->Index());
        if (l && l->Caption() == caption) return t;
    }
    return nullptr;
}

bool xdotool(const QStringList& args) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    // A timeout, a crash or a nonzero exit code all count as failure.
    return tool.waitForFinished(10'000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

bool onWindowManagerDisplay() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !qEnvironmentVariableIsEmpty("BW_WINDOW_MANAGER");
}

void importSlips(MainWindow* w, const QString& csv) {
    {
        ScriptedAnswers answers;
        answers << csv;
        w->COM_Click(10);
    }
    InputMap* map = shownWindow<InputMap>();
    ASSERT_NE(map, nullptr);
    map->M1Grid->SetTextMatrix(textBoxCaptioned("用途")->Index(), 4, "A");
    map->M1Grid->SetTextMatrix(textBoxCaptioned("小写")->Index(), 4, "B");
    map->COM_Click(0);
}

double darkShare(PictureBox* box) {
    const QImage img = box->Image();
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 80;
    // A null image gives 0 instead of dividing by zero; its loops never run.
    return img.isNull() ? 0 : double(dark) / (img.width() * img.height());
}

}  // namespace bw::test
