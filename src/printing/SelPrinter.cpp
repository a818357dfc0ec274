#include "printing/SelPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "common/Common.h"
#include "common/Globals.h"
#include "common/Params.h"
#include "platform/AppFolder.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/Twips.h"
#include "platform/VbNumbers.h"
#include "printing/HandOverProgress.h"
#include "printing/PrintRequests.h"
#include "store/MainForm.h"

namespace bw {

namespace {

QPointer<SelPrinter>& current() {
    static QPointer<SelPrinter> c;
    return c;
}

// The event that fills the list once the window is up.
QEvent::Type FillEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// The most copies one request prints.
constexpr int kMaxCopies = 999;

// For the span of one question the printer asks of the print service for the dialog (Ready,
// Gone): `giveUp` gives it up, whatever watch the printer had, which it gets back after.
class AskedForDialog {
public:
    AskedForDialog(Printer& printer, std::function<bool()> giveUp)
        : printer_(printer), before_(printer.HandOverWatch()) {
        printer_.SetHandOverWatch(std::move(giveUp));
    }
    ~AskedForDialog() { printer_.SetHandOverWatch(std::move(before_)); }
    AskedForDialog(const AskedForDialog&) = delete;
    AskedForDialog& operator=(const AskedForDialog&) = delete;

private:
    Printer& printer_;
    std::function<bool()> before_;
};

}  // namespace

QString RememberedPdfFolder() {
    return GetRegValue(QStringLiteral("BWF"), QStringLiteral("Validate"),
                       QStringLiteral("PdfFolder"), QString());
}

QString PdfFileProblem(const QString& path) {
    const QFileInfo file(path);
    if (path.isEmpty()) return QString();
    if (file.isRelative())
        return QStringLiteral("“") + path +
               QStringLiteral("”不是完整的文件路径，请用“浏览…”选择PDF文件。");
    if (file.isDir())
        return QStringLiteral("“") + QDir::toNativeSeparators(path) +
               QStringLiteral("”是文件夹，请填写PDF文件的名称。");
    // The program's own output folder is made when it is first written to.
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isDir() &&
        QDir::cleanPath(folder) != QDir::cleanPath(AppFile(kPdfOutputFolder)))
        return QStringLiteral("文件夹“") + QDir::toNativeSeparators(folder) +
               QStringLiteral("”不存在，请重新选择PDF文件的保存位置。");
    return QString();
}

int CopiesFromText(const QString& text) {
    const double v = Val(text);
    if (!(v > 1)) return 1;
    return static_cast<int>(std::min<double>(kMaxCopies, RoundHalfEven(v)));
}

SelPrinter::SelPrinter(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("选择"));
    COMB = new QComboBox(this);
    COMB->setToolTip(QStringLiteral("要选择的打印机名称。"));
    COMB->setEditable(false);
    COMB->installEventFilter(this);
    LBL = new QLabel(QStringLiteral("打印份数："), this);
    TT = new QLineEdit(QStringLiteral("1"), this);
    TT->setMaximumWidth(60);
    PdfLabel = new QLabel(QStringLiteral("输出文件："), this);
    PdfFile = new QLineEdit(this);
    PdfFile->setToolTip(QStringLiteral("打印到PDF文件时写入的文件。"));
    // Wide enough to read the folder and the name; the whole path also in the tooltip.
    PdfFile->setMinimumWidth(TwipsToPixels(5400));
    PdfBrowse = new QPushButton(QStringLiteral("浏览…"), this);
    PrinterState = new QLabel(this);
    PrinterState->setWordWrap(true);
    PrinterState->hide();
    COM[0] = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                             QStringLiteral("确定"), this);
    COM[1] = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                             QStringLiteral("取消"), this);
    COM[0]->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(COMB, 0, 0, 1, 2);
    grid->addWidget(LBL, 0, 2);
    grid->addWidget(TT, 0, 3);
    grid->addWidget(PdfLabel, 1, 0);
    grid->addWidget(PdfFile, 1, 1, 1, 2);
    grid->addWidget(PdfBrowse, 1, 3);
    grid->addWidget(PrinterState, 2, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(COM[0]);
    buttons->addWidget(COM[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(TT, &QLineEdit::textChanged, this, [this] { TT_Change(); });
    connect(COM[0], &QPushButton::clicked, this, [this] { COM_Click(0); });
    connect(COM[1], &QPushButton::clicked, this, [this] { COM_Click(1); });
    connect(COMB, &QComboBox::currentTextChanged, this, [this] {
        ShowPdfFile();
        ShowPrinterState();
    });
    connect(PdfFile, &QLineEdit::textChanged, this, [this](const QString& path) {
        PdfFile->setToolTip(QStringLiteral("打印到PDF文件时写入的文件：") + path);
    });
    connect(PdfBrowse, &QPushButton::clicked, this, [this] {
        const QString file = dlg::SaveFileName(QStringLiteral("PDF文件(*.pdf)|*.pdf"),
                                               PdfFile->text(), QStringLiteral("打印到PDF文件"));
        if (!file.isEmpty()) PdfFile->setText(file);
    });
    ShowPdfFile();
    current() = this;
}

SelPrinter::~SelPrinter() = default;

SelPrinter* SelPrinter::Current() {
    return current();
}

void SelPrinter::Form_Load() {
    SetTopmost(this);
    ChosenItem.clear();
    adjustSize();
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    TT->setText(QString::number(PrintCopies));
}

void SelPrinter::FillPrinterList() {
    filled_ = true;
    QPointer<SelPrinter> self(this);
    Wait wait(*this);
    {
        // While the print service is asked, the list holds only the word that it is.
        const QSignalBlocker quiet(COMB);
        COMB->clear();
        COMB->addItem(QStringLiteral("正在查询打印机……"));
        COMB->setEnabled(false);
        COM[0]->setEnabled(false);
        PrinterState->hide();
    }
    ShowPdfFile();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // A print service that does not answer costs one bounded wait, and leaves only the PDF
    // file printer to choose. The window serves its events meanwhile; 取消 gives the wait up.
    QString silent;
    listed_ = PrinterNames(&silent, GiveUp());
    QString lost;  // the printer chosen last or in use, when the print service no longer has it
    QStringList names = listed_;
    QString now;
    if (self && !quit_ && silent.isEmpty()) {
        Printer& current = CurrentPrinter(GiveUp());
        now = current.DeviceName();
        // The current printer is shown even when the system does not list it (a printer of
        // the program's own), but not once it has left the print service.
        if (self && !quit_ && !now.isEmpty() && !names.contains(now)) {
            const AskedForDialog asked(current, GiveUp());
            if (!current.Gone()) names.prepend(now);
        }
    }
    QApplication::restoreOverrideCursor();
    if (!self || quit_) return;
    {
        // The printer's state is asked once the pick is made, not for every item added.
        const QSignalBlocker quiet(COMB);
        COMB->clear();
        COMB->addItems(names);
        COMB->setEnabled(true);
        COM[0]->setEnabled(true);
        if (silent.isEmpty()) {
            const QString saved = GetRegValue(QStringLiteral("BWF"), QStringLiteral("Validate"),
                                              QStringLiteral("Printer"), QString());
            int pick = names.indexOf(saved);
            if (pick < 0) pick = names.indexOf(now);
            COMB->setCurrentIndex(pick < 0 ? 0 : pick);
            for (const QString& name : {saved, now})
                if (lost.isEmpty() && !name.isEmpty() && !names.contains(name)) lost = name;
        } else {
            COMB->setCurrentIndex(qMax(0, names.indexOf(kPdfPrinterName)));
        }
    }
    ShowPdfFile();
    ShowPrinterState();
    if (!self || quit_) return;
    // Another printer is preselected in its place: not without a word.
    if (!lost.isEmpty() && PrinterState->isHidden()) {
        PrinterState->setText(
            QStringLiteral("打印机“%1”已不在打印服务中，请选择其他打印机。").arg(lost));
        PrinterState->show();
    }
    // A print service out of reach or silent is said beneath the list, not in a message box
    // that a clerk who prints only to PDF files would meet at every print.
    if (!silent.isEmpty()) {
        PrinterState->setText(silent +
                              QStringLiteral("，列表中没有系统的打印机，只能打印到PDF文件！"));
        PrinterState->show();
    }
}

void SelPrinter::ShowPrinterState() {
    // Only the system's printers have a state to ask the print service for.
    const QString name = COMB->currentText();
    if (!listed_.contains(name) || name == kPdfPrinterName) {
        PrinterState->clear();
        PrinterState->hide();
        return;
    }
    QPointer<SelPrinter> self(this);
    Wait wait(*this);
    const QString state = PrinterStateText(name, nullptr, GiveUp());
    // A pick made while the service was asked shows its own state.
    if (!self || quit_ || COMB->currentText() != name) return;
    PrinterState->setText(state.isEmpty() ? QString() : state + QStringLiteral("。"));
    PrinterState->setVisible(!state.isEmpty());
}

SelPrinter::Wait::Wait(SelPrinter& dialog) : dialog_(&dialog) {
    if (dialog_->asking_++ == 0) {
        dialog_->quit_ = false;
        dialog_->okPending_ = false;
    }
}

SelPrinter::Wait::~Wait() {
    // The outermost wait over, what the clerk asked for meanwhile is done: at the window
    // thread's own level, not inside the wait.
    if (!dialog_ || --dialog_->asking_ > 0) return;
    SelPrinter* d = dialog_;
    if (d->quit_) {
        QTimer::singleShot(0, d, [d] { d->done(Rejected); });
    } else if (std::exchange(d->okPending_, false)) {
        QTimer::singleShot(0, d, [d] { d->COM_Click(0); });
    }
}

void SelPrinter::ShowPdfFile() {
    const bool pdf = COMB->currentText() == kPdfPrinterName;
    PdfLabel->setVisible(pdf);
    PdfFile->setVisible(pdf);
    PdfBrowse->setVisible(pdf);
    if (pdf && PdfFile->text().isEmpty()) {
        QString file = Printer::DefaultOutputFile(MF().CurrentFormat());
        const QString folder = RememberedPdfFolder();
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            file = QDir(folder).filePath(QFileInfo(file).fileName());
        PdfFile->setText(QDir::toNativeSeparators(file));
    }
}

void SelPrinter::TT_Change() {
    PrintCopies = CopiesFromText(TT->text());
}

void SelPrinter::SetWithCopies(bool withCopies) {
    COMB->setFixedWidth(TwipsToPixels(withCopies ? 3120 : 4440));
    LBL->setVisible(withCopies);
    TT->setVisible(withCopies);
}

void SelPrinter::COM_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // While the print service is asked, 确定 waits for its answer; on an empty list it does
    // nothing.
    if (asking_ > 0) {
        okPending_ = COM[0]->isEnabled();
        return;
    }
    if (!COM[0]->isEnabled()) return;
    QString pdfFile;
    if (COMB->currentText() == kPdfPrinterName) {
        // The file is checked before anything is printed; the dialog stays open to mend it.
        pdfFile = QDir::fromNativeSeparators(PdfFile->text().trimmed());
        if (!pdfFile.isEmpty() && QFileInfo(pdfFile).suffix().isEmpty())
            pdfFile += QStringLiteral(".pdf");
        const QString problem = PdfFileProblem(pdfFile);
        if (!problem.isEmpty()) {
            dlg::MsgBox(problem, dlg::OkOnly | dlg::Exclamation);
            PdfFile->setFocus();
            return;
        }
    }
    // Every question to the print service below serves the window's events while it waits;
    // 取消 meanwhile closes the dialog once the wait is over.
    QPointer<SelPrinter> self(this);
    Wait wait(*this);
    const QString chosen = COMB->currentText();
    QString why;
    COM[0]->setEnabled(false);
    const bool taken = Tag != kChoosePrinterMode || TakePrinter(chosen, &why);
    if (!self || quit_) return;
    COM[0]->setEnabled(true);
    if (!taken) {
        if (why.isEmpty()) return OfferAgain(chosen);
        // The print service gave no answer: the printer is named with the cause.
        dlg::MsgBox(why + QStringLiteral("！"), dlg::OkOnly | dlg::Exclamation);
        ChosenItem.clear();
        return done(Accepted);
    }
    Printer& printer = CurrentPrinter();
    const bool toPdf = printer.IsPdfFile() && chosen == kPdfPrinterName;
    if (toPdf) printer.SetOutputFile(pdfFile);
    // The connection test: the printer must be able to take a job; nothing is printed. A
    // system printer that is paused or stopped is named so, and a PDF folder that takes no
    // file with its cause.
    COM[0]->setEnabled(false);
    bool ready = false;
    {
        const AskedForDialog asked(printer, GiveUp());
        ready = printer.Ready(&why);
    }
    if (!self || quit_) return;
    COM[0]->setEnabled(true);
    if (!ready) {
        if (printer.WasGone()) return OfferAgain(chosen);
        dlg::MsgBox(
            why.isEmpty() ? QStringLiteral("没有正常连接打印机！") : why + QStringLiteral("！"),
            dlg::OkOnly);
        ChosenItem.clear();
    } else {
        ChosenItem = chosen;
        if (toPdf && !pdfFile.isEmpty())
            SaveRegValue(QStringLiteral("BWF"), QStringLiteral("Validate"),
                         QStringLiteral("PdfFolder"), QFileInfo(pdfFile).absolutePath());
    }
    done(Accepted);
}

bool SelPrinter::TakePrinter(const QString& name, QString* why) {
    // The PDF file printer is always there, and the printer in use is tested at OK: the print
    // service is not asked for them here. The first look for the printer in use may wait for
    // it, under a window of its own; given up, the choice closes.
    bool gaveUp = false;
    const bool inUse = name == CurrentPrinterWithProgress(&gaveUp, GiveUp()).DeviceName();
    if (gaveUp) {
        quit_ = true;
        return false;
    }
    if (name != kPdfPrinterName && !inUse) {
        QString silent;
        const QStringList names = PrinterNames(&silent, GiveUp());
        if (!silent.isEmpty()) {
            *why = QStringLiteral("打印机“%1”不能打印：").arg(name) + silent;
            return false;
        }
        if (!names.contains(name)) return false;
    }
    if (!SelectPrinter(name, why, GiveUp())) return false;
    // A printer the system does not list stays usable only as the current printer, and is
    // remembered only when it is listed.
    if (!inUse || listed_.contains(name) || name == kPdfPrinterName)
        SaveRegValue(QStringLiteral("BWF"), QStringLiteral("Validate"), QStringLiteral("Printer"),
                     name);
    return true;
}

std::function<bool()> SelPrinter::GiveUp() {
    return [self = QPointer<SelPrinter>(this)] { return !self || self->quit_; };
}

void SelPrinter::reject() {
    // Inside a wait for the print service, the dialog closes once the wait is given up.
    if (asking_ > 0) {
        quit_ = true;
        return;
    }
    QDialog::reject();
}

void SelPrinter::OfferAgain(const QString& gone) {
    ChosenItem.clear();
    dlg::MsgBox(QStringLiteral("打印机“%1”已不在打印服务中，请重新选择打印机！").arg(gone),
                dlg::OkOnly | dlg::Exclamation);
    FillPrinterList();
    if (!quit_) COMB->setFocus();
}

namespace {

// The keys the printer list takes: those that open it (Space, F4, Alt+Up or Down), and those
// that belong to the dialog (Tab to the next control, Enter for 确定, Esc for 取消). Others
// would change the printer unseen, or type into the list.
bool ListTakesKey(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Space:
        case Qt::Key_F4:
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            return key.modifiers() & Qt::AltModifier;
        default:
            return false;
    }
}

}  // namespace

bool SelPrinter::eventFilter(QObject* watched, QEvent* event) {
    // The printer's name is chosen from the list, never typed.
    if (watched == COMB &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
         event->type() == QEvent::ShortcutOverride) &&
        !ListTakesKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void SelPrinter::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    StartListing();
}

bool SelPrinter::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) StartListing();
    if (event->type() == FillEvent()) {
        fillPosted_ = false;
        if (!filled_) FillPrinterList();
        return true;
    }
    return QDialog::event(event);
}

void SelPrinter::StartListing() {
    // The list is filled once the window is up, so that it serves its events while the print
    // service is asked; later activations keep the user's pick.
    if (Tag != kChoosePrinterMode || filled_ || fillPosted_) return;
    fillPosted_ = true;
    COMB->setEnabled(false);
    COM[0]->setEnabled(false);
    // Ahead of whatever else waits for the window to come up, so that it finds the list.
    QCoreApplication::postEvent(this, new QEvent(FillEvent()), Qt::HighEventPriority);
}

}  // namespace bw
