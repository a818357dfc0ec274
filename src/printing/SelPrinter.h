#pragma once
// The printer choice dialog: the printers to pick from (the system's and the PDF file printer, the
// last one chosen preselected; a printer that is paused or stopped, or a print service out of
// reach, named so beneath the list), the number of copies, and for the PDF file printer the file
// to write (the folder used last offered again; a folder that does not exist refused before
// anything is printed). OK makes the chosen printer the current one, remembers it, and tests that
// it can take a job without printing anything; the answer is left in ChosenItem: the printer's
// name, or "" when cancelled or when the printer is not ready. A printer that left the print
// service after the list was filled is named, and the choice offered again; no other printer takes
// its place. The keyboard works it as any dialog: Tab visits every control, Enter is 确定, Esc
// 取消, and Space or F4 opens the list. Every question to the print service (the list, a printer's
// state, the test at OK) waits at most the service's bound while the window serves its events: the
// list reads "正在查询打印机……" and 确定 does nothing until it is filled, 确定 pressed during
// another question acts once it is answered, and 取消, Esc or the window's close gives the wait
// up at once and closes the dialog.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bw {

class SelPrinter : public QDialog {
    Q_OBJECT
public:
    explicit SelPrinter(QWidget* parent = nullptr);
    ~SelPrinter() override;

    // The mode word; "选择打印机" lists the printers when the window is shown.
    QString Tag;

    QComboBox* COMB;   // the printers
    QLabel* LBL;       // "打印份数："
    QLineEdit* TT;     // copies
    QLabel* PdfLabel;  // the PDF file printer's file
    QLineEdit* PdfFile;
    QPushButton* PdfBrowse;
    // Why the printer picked cannot print now (paused, stopped), or why the list holds only
    // the PDF file printer (the print service out of reach or silent); hidden else.
    QLabel* PrinterState;
    QPushButton* COM[2];  // OK, Cancel

    // Clears the answer, centres the window and shows the copies count.
    void Form_Load();
    // The printers, the remembered one (else the current one) preselected, the window serving
    // its events while the print service is asked (the list reads "正在查询打印机……" and 确定
    // is disabled meanwhile). The current printer
    // is listed even when the system does not list it, unless it is a system printer that left
    // the print service; a remembered or current printer that is not listed is named beneath
    // the list as gone. A print service that cannot be reached or does not answer leaves the
    // PDF file printer alone in the list, and the cause beneath it
    // ("无法连接打印服务，列表中没有系统的打印机，只能打印到PDF文件！"); no message box.
    void FillPrinterList();
    // The copies box: more than 1 rounds to the nearest whole number (at most 999); anything
    // else is 1.
    void TT_Change();
    // 0 OK, 1 Cancel. OK on a printer no longer in the print service names it, fills the list
    // again and leaves the dialog open; on a printer that cannot take a job, or whose print
    // service could not be asked, it names the cause ("没有正常连接打印机！" when there is none)
    // and closes the dialog with no answer. OK while the list is asked for does nothing.
    void COM_Click(int index);
    // With copies the list leaves room for the copies box; without, it covers it.
    void SetWithCopies(bool withCopies);

    // The dialog that is open now, or null (for tests that drive it).
    static SelPrinter* Current();
    // The print service is being asked, or the list is yet to be filled.
    bool Waiting() const { return asking_ > 0 || fillPosted_; }
    // 取消: closes the dialog, at once or, inside a wait for the print service, once the wait
    // is given up.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // One wait for the print service, nested or not; the outermost one, ending, closes the
    // dialog when 取消 was pressed meanwhile, or acts on a 确定 pressed meanwhile.
    class Wait {
    public:
        explicit Wait(SelPrinter& dialog);
        ~Wait();
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

    private:
        QPointer<SelPrinter> dialog_;
    };

    // Asked by each of the dialog's waits for the print service: true once 取消, Esc or the
    // window's close gave it up (or the dialog is gone).
    std::function<bool()> GiveUp();
    void StartListing();
    void ShowPdfFile();
    void ShowPrinterState();
    // Makes the printer picked the current one and remembers it. False when the print service
    // no longer has it (`why` ""), or could not be asked (`why` naming the printer and the
    // cause).
    bool TakePrinter(const QString& name, QString* why);
    void OfferAgain(const QString& gone);
    bool filled_ = false;
    bool fillPosted_ = false;
    int asking_ = 0;          // waits for the print service under way
    bool quit_ = false;       // 取消 pressed during them
    bool okPending_ = false;  // 确定 pressed during them
    QStringList listed_;      // the printers the system listed when the list was filled
};

// Why the PDF file printer cannot write to that path, or "" when it can try: a path that is
// not absolute, names a folder, or lies in a folder that does not exist (other than the
// program's own output folder, made on first use). "" (the default file) is accepted.
QString PdfFileProblem(const QString& path);

// The folder of the PDF file chosen last, remembered across runs and offered again; "" when
// none was chosen yet.
QString RememberedPdfFolder();

// The copies that a text in the copies box stands for.
int CopiesFromText(const QString& text);

}  // namespace bw
