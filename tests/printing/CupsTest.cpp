// Bills printed through a real spooler: the private CUPS scheduler that tests/services/cups.sh
// starts for the test run keeps every job of its capture queue as a file, and has a queue that
// refuses jobs and one that is paused. A job the scheduler does not take leaves no history,
// and the clerk is told of it, for a bill as for a calibration sheet or a label page. A queue
// that leaves the scheduler after it was chosen prints nowhere. A scheduler that stops or ends
// during the hand-over is one of the test's own (PrivateScheduler): the window keeps serving
// its events, the wait ends by itself or by Esc, and a job sent whole without an answer keeps
// its bills recorded.

#include <gtest/gtest.h>

#include <cups/cups.h>
#include <csignal>

#include "SpoolerFixture.h"
#include "platform/PrintDevices.h"
#include "printing/Calibration.h"
#include "printing/LabelSettings.h"
#include "store/BoxAccessors.h"
#include "store/BoxModel.h"
#include "store/TextBox.h"

using namespace bw;
using namespace bw::test;

namespace {

TEST_F(Spooler, ABillArrivesAtTheQueueOnPaperOfItsOwnSize) {
    Choose(queue);
    ASSERT_TRUE(PrintBill(true, true));
    EXPECT_EQ(CurrentPrinter().DeviceName(), queue);
    EXPECT_EQ(LastBillNumber(format), 1);

    const QString job = WaitForJob(dir, format, 120);
    ASSERT_FALSE(job.isEmpty()) << "no job titled " << format.toStdString() << " arrived in "
                                << dir.toStdString() << "\n"
                                << SchedulerReport(dir);
    // The spooler was asked for the bill's paper, and the document is on it.
    EXPECT_TRUE(ReadText(job + ".options").contains("media=Custom.241x93mm"))
        << ReadText(job + ".options").toStdString();
    const auto pages = ReadPdf(job + ".data");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 241, 0.5);
    EXPECT_NEAR(pages[0].height, 93, 0.5);
    EXPECT_NE(FindWord(pages, "SPOOLED"), nullptr);
}

TEST_F(Spooler, ABatchArrivesAsOneJobWithEveryCopyOfEveryBill) {
    Batch({"甲", "乙", "丙"});
    Choose(queue, "2");
    PrintBatchBills();
    EXPECT_EQ(Bills(), 3);
    const QString job = WaitForJob(dir, format, 120);
    ASSERT_FALSE(job.isEmpty()) << SchedulerReport(dir);
    EXPECT_EQ(PdfPageCount(job + ".data"), 6);
    const auto pages = ReadPdf(job + ".data");
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_NE(FindWord(pages, "甲", 2), nullptr);
    EXPECT_NE(FindWord(pages, "丙", 6), nullptr);
}

TEST_F(Spooler, AQueueThatRefusesJobsLeavesNoHistoryAndSaysWhy) {
    const QString refusing = qEnvironmentVariable("BW_CUPS_REFUSING_QUEUE");
    ASSERT_FALSE(refusing.isEmpty());
    // The administrator's reason (cupsreject -r) comes with the scheduler's.
    NothingRecorded(refusing,
                    "打印机“" + refusing + "”拒绝了打印任务：打印机已设为不接受打印任务（维修中）");
}

TEST_F(Spooler, ASchedulerBreakingOffTheHandOverLeavesNoHistory) {
    {
        BreakingScheduler breaking(qEnvironmentVariable("CUPS_SERVER"));
        ASSERT_TRUE(breaking.Listening());
        NothingRecorded(queue, "打印任务没有交到打印机“" + queue + "”：打印服务在接收任务时中断");
        EXPECT_GE(breaking.Broken(), 2);
    }
    // The scheduler whole again: the bill goes out under the number it could not keep.
    Choose(queue);
    ASSERT_TRUE(PrintBill(true, true));
    EXPECT_EQ(Bills(), 1);
    EXPECT_FALSE(WaitForJob(dir, format, 120).isEmpty()) << SchedulerReport(dir);
}

// The print commands that record no bill tell the clerk of a refused job as the bill does.
TEST_F(Spooler, ARefusedCalibrationSheetOrLabelPageIsTold) {
    const QString refusing = qEnvironmentVariable("BW_CUPS_REFUSING_QUEUE");
    ASSERT_FALSE(refusing.isEmpty());
    const QString told =
        "打印机“" + refusing + "”拒绝了打印任务：打印机已设为不接受打印任务（维修中）";
    ScriptedAnswers answers;
    answers << dlg::Yes;  // the A4 sheet is in the printer
    Choose(refusing);
    PrintCalibrationPage();
    EXPECT_EQ(answers.lastMessage(), told + "，校验图形没有打印！");
    ASSERT_NE(Margin::Current(), nullptr);
    Margin::Current()->Comm_Click(1);

    BuildLabelPage();
    Batch({"甲", "乙", "丙", "丁", "戊"});
    SetSheet(2, 1, 200, 50);  // three pages
    Choose(refusing);
    CB_Click(14);
    EXPECT_EQ(answers.lastMessage(), told + "，第1页标签没有打印！");
    EXPECT_EQ(answers.messages().size(), 3);

    // A queue that refuses from the second page on: the first page printed, and is the only
    // job.
    const QString later = QueueRefusingFromPage(1);
    ASSERT_FALSE(later.isEmpty()) << SchedulerReport(dir);
    Choose(later);
    CB_Click(15);
    EXPECT_EQ(answers.lastMessage(),
              "打印机“" + later +
                  "”拒绝了打印任务：打印机已设为不接受打印任务（维修中），第2页及以后的标签没有"
                  "打印！第1页标签已经打印。");
    EXPECT_EQ(answers.messages().size(), 4);
    const QString job = WaitForJob(dir, format, 120);
    ASSERT_FALSE(job.isEmpty()) << SchedulerReport(dir);
    const auto pages = ReadPdf(job + ".data");
    EXPECT_NE(FindWord(pages, "乙"), nullptr);
    EXPECT_EQ(FindWord(pages, "丙"), nullptr);
    EXPECT_EQ(Jobs().size(), 1u);
}

// Numbered labels are recorded as bills: a page the queue refuses is taken back out of the
// history, the pages it takes stay there, and the bill shown goes on after them.
TEST_F(Spooler, NumberedLabelPagesStayRecordedOnlyWhenTheQueueTakesThem) {
    AddBox({.kind = 0, .caption = "编号", .x = 120, .y = 30, .w = 60, .cash = 122});
    Show();
    TextBox* number = Text(2);
    number->SetText("L-0001");
    BuildLabelPage();
    Batch({"甲", "乙"});      // the records fill 收款人 alone
    SetSheet(1, 1, 200, 50);  // a label a page
    const QString refusing = qEnvironmentVariable("BW_CUPS_REFUSING_QUEUE");
    ASSERT_FALSE(refusing.isEmpty());
    ScriptedAnswers answers;
    Choose(refusing);
    CB_Click(15);  // every page
    EXPECT_EQ(answers.lastMessage(), "打印机“" + refusing +
                                         "”拒绝了打印任务：打印机已设为不接受打印任务（维修中）"
                                         "，第1页及以后的标签没有打印，也没有记入历史记录！");
    EXPECT_EQ(Bills(), 0);
    EXPECT_EQ(number->Text(), "L-0001");

    Choose(queue);
    CB_Click(15);
    EXPECT_EQ(answers.messages().size(), 1);
    EXPECT_EQ(Bills(), 2);
    EXPECT_EQ(ValueWhere("历史", "Fmt=? AND ID=2 AND CID=?", "Con", {format, BoxRecordId(number)})
                  .toString(),
              "L-0002");
    EXPECT_EQ(number->Text(), "L-0003");
    EXPECT_FALSE(WaitForJob(dir, format, 120).isEmpty()) << SchedulerReport(dir);

    // Refused from the second page on: the first page printed and stays recorded, the second
    // is taken back, and the message says which is which.
    const QString later = QueueRefusingFromPage(1);
    ASSERT_FALSE(later.isEmpty()) << SchedulerReport(dir);
    MF().HS1->setValue(0);
    Choose(later);
    CB_Click(15);
    EXPECT_EQ(answers.lastMessage(), "打印机“" + later +
                                         "”拒绝了打印任务：打印机已设为不接受打印任务（维修中）"
                                         "，第2页标签没有打印，也没有记入历史记录！第1页标签已经"
                                         "打印并记入历史记录。")
        << answers.lastMessage().toStdString();
    EXPECT_EQ(Bills(), 3);
    EXPECT_EQ(ValueWhere("历史", "Fmt=? AND ID=3 AND CID=?", "Con", {format, BoxRecordId(number)})
                  .toString(),
              "L-0003");
    EXPECT_EQ(number->Text(), "L-0004");
}

TEST_F(Spooler, APausedQueueIsNamedAsPaused) {
    const QString paused = qEnvironmentVariable("BW_CUPS_PAUSED_QUEUE");
    ASSERT_FALSE(paused.isEmpty());
    ScriptedAnswers answers;
    // Named beneath the list as soon as it is picked, and again at OK.
    QString shown;
    InDialog([&shown, paused](SelPrinter* d) {
        d->COMB->setCurrentText(paused);
        shown = d->PrinterState->isVisibleTo(d) ? d->PrinterState->text() : QString();
        d->COMB->setCurrentText(kPdfPrinterName);
        if (d->PrinterState->isVisibleTo(d)) shown += "|still shown";
        d->COMB->setCurrentText(paused);
        d->COM_Click(0);
    });
    EXPECT_FALSE(PrintBill(true, true));
    EXPECT_EQ(shown, "打印机“" + paused + "”已暂停打印。");
    EXPECT_EQ(answers.lastMessage(), "打印机“" + paused + "”已暂停打印！");
    EXPECT_EQ(ChosenItem, "");
    EXPECT_EQ(Bills(), 0);
}

// A queue that leaves the scheduler between the choice and OK (a network printer gone, a
// queue deleted): it is named and the choice offered again, whether it was picked anew or was
// the printer in use; no other printer takes the bill, and nothing is recorded.
TEST_F(Spooler, AQueueGoneBeforeOkIsNamedAndNothingPrintsAnywhere) {
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString picked = AddQueue("bellweft-gone-" + stamp);
    const QString inUse = AddQueue("bellweft-gone-in-use-" + stamp);
    ASSERT_FALSE(picked.isEmpty() || inUse.isEmpty()) << SchedulerReport(dir);
    // The capture queue printed on last and remembered.
    Choose(queue);
    ASSERT_TRUE(PrintBill(true, true));
    ASSERT_FALSE(WaitForJob(dir, format, 120).isEmpty()) << SchedulerReport(dir);
    ASSERT_EQ(Bills(), 1);

    ScriptedAnswers answers;
    for (const QString& gone : {picked, inUse}) {
        SCOPED_TRACE(gone.toStdString());
        if (gone == inUse) {
            ASSERT_TRUE(SelectPrinter(inUse));
        }
        bool offeredAgain = false;
        QStringList listed;
        QString note;
        InDialog([&, gone](SelPrinter* d) {
            d->COMB->setCurrentText(gone);
            if (d->COMB->currentText() != gone || !RemoveQueue(gone)) return d->COM_Click(1);
            d->COM_Click(0);
            offeredAgain = d->isVisible();
            for (int i = 0; i < d->COMB->count(); ++i) listed << d->COMB->itemText(i);
            if (d->PrinterState->isVisibleTo(d)) note = d->PrinterState->text();
            d->COM_Click(1);
        });
        EXPECT_FALSE(PrintBill(true, true));
        EXPECT_TRUE(offeredAgain);
        EXPECT_EQ(answers.lastMessage(),
                  "打印机“" + gone + "”已不在打印服务中，请重新选择打印机！");
        EXPECT_FALSE(listed.contains(gone));
        EXPECT_TRUE(listed.contains(queue));
        // The printer in use gone, another one is preselected in its place: not without a word.
        EXPECT_EQ(note, gone == inUse ? "打印机“" + gone + "”已不在打印服务中，请选择其他打印机。"
                                      : QString());
        EXPECT_EQ(ChosenItem, "");
        EXPECT_EQ(Bills(), 1);
    }
    // Gone between the choice and the print: the print names it.
    const QString late = AddQueue("bellweft-gone-late-" + stamp);
    ASSERT_FALSE(late.isEmpty()) << SchedulerReport(dir);
    bool removed = false;
    InDialog([&](SelPrinter* d) {
        d->COMB->setCurrentText(late);
        d->COM_Click(0);
        removed = RemoveQueue(late);
    });
    EXPECT_FALSE(PrintBill(true, true));
    ASSERT_TRUE(removed);
    EXPECT_EQ(answers.lastMessage(),
              "打印机“" + late + "”已不在打印服务中，单据没有打印，也没有记入历史记录！");
    EXPECT_EQ(Bills(), 1);

    // Nothing went to the capture queue: a bill printed there now is its second job (one taken
    // before it would have come before it).
    SetBoxValue(Text(1), "AFTER");
    Choose(queue);
    ASSERT_TRUE(PrintBill(true, true));
    QElapsedTimer clock;
    clock.start();
    while (Jobs().size() < 2 && clock.elapsed() < 120'000) {
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    const auto jobs = Jobs();
    ASSERT_EQ(jobs.size(), 2u) << SchedulerReport(dir);
    EXPECT_NE(FindWord(ReadPdf(jobs.rbegin()->second), "AFTER"), nullptr);
    EXPECT_EQ(Bills(), 2);
}

// ---- A scheduler that stops or ends during the hand-over ---------------------------------

TEST_F(Faults, ASchedulerEndedBeforeTheFinishKeepsTheBillsAndSaysWhichMayNotHavePrinted) {
    const Deadline deadline = Within(10'000, "the print");
    ScriptedAnswers answers;
    EXPECT_FALSE(PrintWith(BreakingScheduler::At::Finish, [this] {
        own.Signal(SIGKILL);
        own.WaitForEnd(10'000);
    }));
    // The job may be on its way: its number stays used, and the clerk learns which bill to
    // look for and where to reprint it.
    EXPECT_EQ(answers.lastMessage(),
              Unknown("打印服务在接收任务时中断") +
                  "第1号单据可能没有打印出来。它已记入历史记录，编号不会再用；"
                  "如果没有打印出来，可以在历史记录中重新打印！");
    EXPECT_EQ(Bills(), 1);
}

TEST_F(Faults, ABillThatMayNotHavePrintedIsReportedRecordedSoThatItsNumberMovesOn) {
    const Deadline deadline = Within(10'000, "the print");
    ScriptedAnswers answers;
    BreakingScheduler proxy(own.Socket(), BreakingScheduler::At::Finish, [this] {
        own.Signal(SIGKILL);
        own.WaitForEnd(10'000);
    });
    Choose(own.Queue());
    bool recorded = false;
    EXPECT_FALSE(PrintBill(true, true, &recorded));
    EXPECT_EQ(proxy.Broken(), 1);
    EXPECT_TRUE(answers.lastMessage().contains("可能没有打印出来"))
        << answers.lastMessage().toStdString();
    EXPECT_TRUE(recorded);
    EXPECT_EQ(Bills(), 1);
}

TEST_F(Faults, ABatchWhoseSchedulerEndsBeforeTheFinishNamesEveryBillItKept) {
    const Deadline deadline = Within(10'000, "the batch");
    ScriptedAnswers answers;
    Batch({"甲", "乙", "丙"});
    BreakingScheduler proxy(own.Socket(), BreakingScheduler::At::Finish, [this] {
        own.Signal(SIGTERM);
        own.WaitForEnd(10'000);
    });
    Choose(own.Queue());
    PrintBatchBills();
    EXPECT_EQ(proxy.Broken(), 1);
    EXPECT_EQ(answers.lastMessage(),
              Unknown("打印服务在接收任务时中断") +
                  "第1至第3号单据（共3张）可能没有打印出来。它们已记入历史记录，编号不会再用；"
                  "如果没有打印出来，可以在历史记录中重新打印！");
    EXPECT_EQ(Bills(), 3);
}

TEST_F(Faults, ASchedulerStoppedAtTheCreateNeitherFreezesTheWindowNorCountsTheBill) {
    const Deadline deadline = Within(15'000, "the print");
    ScriptedAnswers answers;
    EventGaps gaps;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(PrintWith(BreakingScheduler::At::Create, [&] {
        gaps.Strike();
        own.Signal(SIGSTOP);
    }));
    EXPECT_LT(gaps.Stop(), 1000);
    EXPECT_LT(clock.elapsed(), 15'000);
    EXPECT_EQ(CurrentPrinter().DeviceName(), own.Queue());
    EXPECT_EQ(answers.lastMessage(), "打印任务没有交到打印机“" + own.Queue() +
                                         "”：打印服务没有应答，单据没有打印，也没有记入历史记录！");
    EXPECT_EQ(Bills(), 0);
}

TEST_F(Faults, ASchedulerStoppedAtTheFinishKeepsTheBillWhichPrintsOnceItGoesOn) {
    ScriptedAnswers answers;
    EventGaps gaps;
    {
        const Deadline deadline = Within(10'000, "the print");
        EXPECT_FALSE(PrintWith(BreakingScheduler::At::Finish, [&] {
            gaps.Strike();
            own.Signal(SIGSTOP);
        }));
    }
    EXPECT_LT(gaps.Stop(), 1000);
    EXPECT_TRUE(answers.lastMessage().startsWith(Unknown("打印服务没有应答") +
                                                 "第1号单据可能没有打印出来。"))
        << answers.lastMessage().toStdString();
    EXPECT_EQ(Bills(), 1);
    // Kept rightly: the scheduler, going on, prints it.
    own.Signal(SIGCONT);
    EXPECT_FALSE(WaitForJob(own.CaptureDir(), format, 120).isEmpty());
}

TEST_F(Faults, EscOnTheProgressWindowGivesUpTheWait) {
    qputenv("BW_CUPS_WAIT_SECONDS", "60");
    ScriptedAnswers answers;
    {
        // At the create: nothing of the job can print, the bill is taken back.
        const Deadline deadline = Within(20'000, "the print stopped at the create");
        EventGaps gaps;
        EscOnProgress esc(gaps, 300);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(PrintWith(BreakingScheduler::At::Create, [&] {
            gaps.Strike();
            own.Signal(SIGSTOP);
        }));
        EXPECT_LT(clock.elapsed(), 20'000);
        EXPECT_LT(gaps.Stop(), 1000);
        EXPECT_EQ(esc.Pressed(), "正在把打印任务交给打印服务……");
        EXPECT_EQ(answers.lastMessage(),
                  "打印任务没有交到打印机“" + own.Queue() +
                      "”：已取消等待打印服务，单据没有打印，也没有记入历史记录！");
        EXPECT_EQ(Bills(), 0);
        EXPECT_FALSE(ProgressRunning());
    }
    own.Signal(SIGCONT);
    {
        // At the finish: the job may print, the bill stays.
        const Deadline deadline = Within(20'000, "the print stopped at the finish");
        EventGaps gaps;
        EscOnProgress esc(gaps, 300);
        EXPECT_FALSE(PrintWith(BreakingScheduler::At::Finish, [&] {
            gaps.Strike();
            own.Signal(SIGSTOP);
        }));
        EXPECT_LT(gaps.Stop(), 1000);
        EXPECT_FALSE(esc.Pressed().isEmpty());
        EXPECT_TRUE(answers.lastMessage().startsWith(Unknown("已取消等待打印服务")))
            << answers.lastMessage().toStdString();
        EXPECT_EQ(Bills(), 1);
    }
}

TEST_F(Faults, ThePrinterChoiceOfAServiceThatHangsListsOnlyThePdfPrinter) {
    const Deadline deadline = Within(10'000, "the printer choice and the print");
    cupsSetServer(own.Socket().toUtf8().constData());
    own.Signal(SIGSTOP);
    ScriptedAnswers answers;
    const QString pdf = folder_.file("hung.pdf");
    QStringList listed;
    QString note;
    InDialog([&](SelPrinter* d) {
        for (int i = 0; i < d->COMB->count(); ++i) listed << d->COMB->itemText(i);
        if (d->PrinterState->isVisibleTo(d)) note = d->PrinterState->text();
        d->PdfFile->setText(pdf);
        d->COM_Click(0);
    });
    EventGaps gaps;
    gaps.Strike();
    QElapsedTimer clock;
    clock.start();
    // The first look for the default printer and the list each wait the bound of 2 s.
    EXPECT_TRUE(PrintBill(true, true));
    cupsSetServer(nullptr);
    EXPECT_LT(gaps.Stop(), 1000);
    EXPECT_LT(clock.elapsed(), 10'000);
    EXPECT_EQ(listed, QStringList{kPdfPrinterName});
    // Said beneath the list, not in a message box.
    EXPECT_EQ(note, "打印服务没有应答，列表中没有系统的打印机，只能打印到PDF文件！");
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.lastMessage().toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

// While the list is asked for, it says so and OK does nothing; Esc closes the dialog without
// waiting out the bound, and nothing is said of the service.
TEST_F(Faults, EscClosesThePrinterChoiceWhileTheServiceIsAsked) {
    qputenv("BW_CUPS_WAIT_SECONDS", "30");
    const Deadline deadline = Within(5'000, "the printer choice");
    cupsSetServer(own.Socket().toUtf8().constData());
    own.Signal(SIGSTOP);
    ScriptedAnswers answers;
    EventGaps gaps;
    gaps.Strike();
    QString shown;
    bool okDid = true;
    QTimer esc;
    esc.setInterval(20);
    QObject::connect(&esc, &QTimer::timeout, [&] {
        SelPrinter* d = SelPrinter::Current();
        if (!d || !d->isVisible() || !d->Waiting() || gaps.SinceStrike() < 300) return;
        esc.stop();
        shown = d->COMB->currentText();
        d->COM_Click(0);
        okDid = !d->isVisible();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &key);
    });
    esc.start();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ChoosePrinter(true), "");
    cupsSetServer(nullptr);
    EXPECT_LT(clock.elapsed(), 5'000);
    EXPECT_LT(gaps.Stop(), 1000);
    EXPECT_EQ(shown, "正在查询打印机……");
    EXPECT_FALSE(okDid);
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.lastMessage().toStdString();
}

// A printer picked, and the test at OK, once the service stopped after the list came: each
// waits the bound while the window serves its events, and names the printer and the cause,
// whether the printer picked was the one in use or another.
TEST_F(Faults, PickingAPrinterAndOkOfAServiceThatStoppedAreToldInTime) {
    cupsSetServer(own.Socket().toUtf8().constData());
    const QString told = "打印机“" + own.Queue() + "”不能打印：打印服务没有应答";
    for (const bool inUse : {true, false}) {
        SCOPED_TRACE(inUse ? "in use" : "not in use");
        const Deadline deadline = Within(10'000, "the printer choice and the print");
        ASSERT_TRUE(SelectPrinter(inUse ? own.Queue() : kPdfPrinterName));
        ScriptedAnswers answers;
        EventGaps gaps;
        QString shown;
        qint64 pickMs = -1;
        InDialog([&](SelPrinter* d) {
            d->COMB->setCurrentText(kPdfPrinterName);
            gaps.Strike();
            own.Signal(SIGSTOP);
            QElapsedTimer pick;
            pick.start();
            d->COMB->setCurrentText(own.Queue());
            pickMs = pick.elapsed();
            shown = d->PrinterState->isVisibleTo(d) ? d->PrinterState->text() : QString();
            d->COM_Click(0);
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(PrintBill(true, true));
        EXPECT_LT(gaps.Stop(), 1000);
        EXPECT_LT(clock.elapsed(), 10'000);
        EXPECT_GE(pickMs, 1500);
        EXPECT_EQ(shown, told + "。");
        EXPECT_EQ(answers.lastMessage(), told + "！");
        EXPECT_EQ(answers.messages().size(), 1);
        EXPECT_EQ(ChosenItem, "");
        EXPECT_EQ(Bills(), 0);
        own.Signal(SIGCONT);
    }
    cupsSetServer(nullptr);
}

// The first look for the current printer, a system printer opened, and a print on a printer
// chosen before the service stopped: each waits the bound at most while the window serves its
// events; the print names the printer and the cause, and records nothing.
TEST_F(Faults, AFirstPrintOnASystemPrinterOfAStoppedServiceIsToldInTime) {
    cupsSetServer(own.Socket().toUtf8().constData());
    own.Signal(SIGSTOP);
    {
        const Deadline deadline = Within(8'000, "the first look and the printer opened");
        EventGaps gaps;
        gaps.Strike();
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(CurrentPrinter().DeviceName(), kPdfPrinterName);
        QString why;
        EXPECT_FALSE(SelectPrinter(own.Queue(), &why));
        EXPECT_LT(gaps.Stop(), 1000);
        EXPECT_LT(clock.elapsed(), 8'000);
        EXPECT_EQ(why, "打印机“" + own.Queue() + "”不能打印：打印服务没有应答");
        EXPECT_EQ(CurrentPrinter().DeviceName(), kPdfPrinterName);
    }
    own.Signal(SIGCONT);
    const Deadline deadline = Within(8'000, "the print");
    ScriptedAnswers answers;
    EventGaps gaps;
    InDialog([&](SelPrinter* d) {
        d->COMB->setCurrentText(own.Queue());
        d->COM_Click(0);
        gaps.Strike();
        own.Signal(SIGSTOP);
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(PrintBill(true, true));
    cupsSetServer(nullptr);
    EXPECT_EQ(CurrentPrinter().DeviceName(), own.Queue());
    EXPECT_EQ(ChosenItem, own.Queue());
    EXPECT_LT(gaps.Stop(), 1000);
    EXPECT_LT(clock.elapsed(), 8'000);
    EXPECT_EQ(answers.lastMessage(), "打印机“" + own.Queue() +
                                         "”不能打印：打印服务没有应答，单据没有打印，也没有记入"
                                         "历史记录！");
    EXPECT_EQ(Bills(), 0);
}

// The first look for the current printer, made at OK of a printer choice whose list found the
// service silent: the progress window says what is asked while the window serves its events,
// and Esc on it gives the wait up and the print with it, without waiting out the bound.
TEST_F(Faults, TheFirstLookForThePrinterShowsItsWaitAndEscGivesItUp) {
    const Deadline deadline = Within(10'000, "the printer choice's first look");
    cupsSetServer(own.Socket().toUtf8().constData());
    own.Signal(SIGSTOP);
    ScriptedAnswers answers;
    EventGaps gaps;
    EscOnProgress esc(gaps, 300);
    QString note;
    InDialog([&](SelPrinter* d) {
        if (d->PrinterState->isVisibleTo(d)) note = d->PrinterState->text();
        qputenv("BW_CUPS_WAIT_SECONDS", "30");
        d->PdfFile->setText(folder_.file("never.pdf"));
        gaps.Strike();
        d->COM_Click(0);
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(PrintBill(true, true));
    cupsSetServer(nullptr);
    EXPECT_LT(gaps.Stop(), 1000);
    EXPECT_LT(gaps.SinceStrike(), 10'000);
    EXPECT_EQ(esc.Pressed(), "正在查询打印机……");
    EXPECT_EQ(note, "打印服务没有应答，列表中没有系统的打印机，只能打印到PDF文件！");
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.lastMessage().toStdString();
    EXPECT_EQ(ChosenItem, "");
    EXPECT_FALSE(QFile::exists(folder_.file("never.pdf")));
    EXPECT_FALSE(ProgressRunning());
    EXPECT_EQ(Bills(), 0);
}

// Bills reprinted one after another, and a page of numbered labels, whose job the service
// never answered for: the clerk learns which one may not have printed and where to print it
// again.
TEST_F(Faults, AReprintWhoseServiceEndedBeforeTheFinishSaysWhichBillMayNotHavePrinted) {
    const Deadline deadline = Within(10'000, "the reprint");
    ScriptedAnswers answers;
    BreakingScheduler proxy(own.Socket(), BreakingScheduler::At::Finish, [this] {
        own.Signal(SIGKILL);
        own.WaitForEnd(10'000);
    });
    ASSERT_TRUE(SelectPrinter(own.Queue()));
    const QStringList names = {"甲", "乙", "丙"};
    EXPECT_FALSE(PrintBillSequence(
        3, [&](int i) { SetBoxValue(Text(1), names[i]); }, [](int i) { return 7 + i; }));
    EXPECT_EQ(proxy.Broken(), 1);
    EXPECT_EQ(answers.lastMessage(), Unknown("打印服务在接收任务时中断") +
                                         "第7号单据可能没有打印出来，其后的2张单据没有打印。"
                                         "如果没有打印出来，可以在历史记录中重新打印！");
}

TEST_F(Faults, ALabelPageWhoseServiceEndedBeforeTheFinishKeepsItsNumbersAndSaysSo) {
    const Deadline deadline = Within(10'000, "the label page");
    AddBox({.kind = 0, .caption = "编号", .x = 120, .y = 30, .w = 60, .cash = 122});
    Show();
    Text(2)->SetText("L-0001");
    BuildLabelPage();
    Batch({"甲", "乙", "丙", "丁"});
    SetSheet(2, 1, 200, 50);  // two labels a page
    ScriptedAnswers answers;
    BreakingScheduler proxy(own.Socket(), BreakingScheduler::At::Finish, [this] {
        own.Signal(SIGKILL);
        own.WaitForEnd(10'000);
    });
    Choose(own.Queue());
    CB_Click(15);  // every page
    EXPECT_EQ(proxy.Broken(), 1);
    EXPECT_EQ(answers.lastMessage(), Unknown("打印服务在接收任务时中断") +
                                         "第1页标签可能没有打印出来，其后的标签没有打印。"
                                         "这一页的第1至第2号已记入历史记录，编号不会再用；"
                                         "如果没有打印出来，可以重新打印这一页！");
    EXPECT_EQ(Bills(), 2);
}

// Each message names the printer and what befell it.
TEST_F(Faults, MessagesNameThePrinterAndTheCause) {
    const Deadline deadline = Within(30'000, "the prints and questions");
    // The spool file that cannot be read, in words.
    QString why;
    const QString folder = folder_.path();
    EXPECT_EQ(Devices().submitPdf(queue, folder, "x", {}, {}, &why), HandOver::NotTaken);
    EXPECT_EQ(why, "打印任务没有交到打印机“" + queue + "”：打印文件读不出（目标是文件夹）");

    // A queue deleted as the job is created is no longer known to the service.
    const QString doomed =
        QStringLiteral("bellweft-doomed-%1").arg(QCoreApplication::applicationPid());
    ASSERT_EQ(
        QProcess::execute("lpadmin", {"-p", doomed, "-E", "-v", "bwcapture:" + dir, "-m", "raw"}),
        0);
    {
        ScriptedAnswers answers;
        BreakingScheduler proxy(qEnvironmentVariable("CUPS_SERVER"),
                                BreakingScheduler::At::Document, [doomed] {
                                    QProcess::execute("lpadmin", {"-x", doomed});
                                });
        Choose(doomed);
        EXPECT_FALSE(PrintBill(true, true));
        EXPECT_EQ(proxy.Broken(), 1);
        EXPECT_EQ(answers.lastMessage(),
                  "打印任务没有交到打印机“" + doomed +
                      "”：打印服务中已没有这台打印机，单据没有打印，也没有记入历史记录！");
        EXPECT_EQ(Bills(), 0);
    }

    // A printer whose print service has ended names the service.
    cupsSetServer(own.Socket().toUtf8().constData());
    auto printer = Printer::Open(own.Queue());
    ASSERT_NE(printer, nullptr);
    own.Signal(SIGKILL);
    ASSERT_TRUE(own.WaitForEnd(10'000));
    EXPECT_FALSE(printer->Ready(&why));
    cupsSetServer(nullptr);
    EXPECT_EQ(why, "打印机“" + own.Queue() + "”不能打印：无法连接打印服务");
}

// ---- No print service on the machine ---------------------------------------------------

// A machine without a print service (its socket not there): every printer choice lists the PDF
// file printer alone and says why beneath the list, with no message box, and the bill prints
// to its file.
class NoService : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        cupsSetServer("/nonexistent/bellweft-no-print-service.sock");
        NewFormat("无服务", 120, 60);
        AddBox({.kind = 0, .caption = "收款人", .x = 20, .y = 20, .w = 60});
        Show();
        SetBoxValue(Text(1), "NOSERVICE");
    }
    void TearDown() override {
        cupsSetServer(nullptr);
        PrintFixture::TearDown();
    }
};

TEST_F(NoService, EveryPrinterChoiceSaysItBeneathTheListWithoutAMessageBox) {
    ScriptedAnswers answers;
    for (const QString name : {"first", "second"}) {
        SCOPED_TRACE(name.toStdString());
        const QString pdf = folder_.file(name + ".pdf");
        QStringList listed;
        QString note;
        InDialog([&](SelPrinter* d) {
            for (int i = 0; i < d->COMB->count(); ++i) listed << d->COMB->itemText(i);
            if (d->PrinterState->isVisibleTo(d)) note = d->PrinterState->text();
            // The note is read whole, inside the window.
            EXPECT_TRUE(d->rect().contains(d->PrinterState->geometry()));
            EXPECT_GE(d->PrinterState->height(),
                      d->PrinterState->heightForWidth(d->PrinterState->width()));
            if (name == "first")
                d->grab().save(QDir(ArtifactDir()).filePath("printer-choice-no-service.png"));
            d->PdfFile->setText(pdf);
            d->COM_Click(0);
        });
        EXPECT_TRUE(PrintBill(true, true));
        EXPECT_EQ(listed, QStringList{kPdfPrinterName});
        EXPECT_EQ(note, "无法连接打印服务，列表中没有系统的打印机，只能打印到PDF文件！");
        EXPECT_TRUE(QFile::exists(pdf));
    }
    EXPECT_TRUE(answers.messages().isEmpty()) << answers.lastMessage().toStdString();
    EXPECT_EQ(LastBillNumber(format_), 2);
}

}  // namespace
