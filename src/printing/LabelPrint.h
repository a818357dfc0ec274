#pragma once
// Printing a page of the label sheet: the labels of the batch records laid out over the
// label area in millimetres from the paper's corner less the calibration offsets, each the
// whole bill scaled into its cell by the drawing the preview uses (LabelDrawing, text at
// fitted font sizes), and the dotted outlines between labels on request, on the label
// sheet's own paper. Each copy of a page is a document of its own; the PDF file printer puts
// the copies and pages of one command into one file, a page each.

#include <QString>
#include <functional>
#include <vector>

#include "printing/LabelCells.h"
#include "printing/LabelDrawing.h"

namespace bw {

class DrawTarget;
class Printer;

// Prints page `page` (0-based, as HS1 counts) in PrintCopies copies, each copy a document of
// its own (pages of one file on the PDF file printer). Counts outside 1..100 columns or
// 1..200 rows print nothing. Each label carries the bill its record makes in a batch print
// (LabelBills), the running numbers of each page following on from those of the page before.
// Labels whose running numbers the records do not fill (UnfilledRunningNumberBoxes) take them
// as bills do: each page's labels are recorded in the history before its first copy is
// drawn, and taken back when no copy of the page went out; once some stay recorded, the bill
// shown takes the next number and the preview shows the labels with the numbers that follow
// (RedrawLabelPreview). When the history cannot take a page's labels, that page and
// those after it are not printed, the clerk is told why and what went out before, and true
// is given. Before anything is printed, a label text that runs past the bottom of its
// box is asked about once for the command (OverflowQuestion); 否 prints nothing and gives
// true. Before that, a label whose barcode would print another text than its record holds
// (BarcodeRefusal) refuses the command: nothing is printed, the clerk is told the record's
// number in the batch and the box ("第2条记录的标签中“编号”的条码…，标签都没有打印！"), and
// true is given. A picture file of a label that is there but cannot be read leaves its spot
// blank, and once the pages went out one message names such files with their causes
// (UnreadPictures). False only when the printer could not take the job; then `account`
// (when given) tells the clerk, after the cause, what of the command printed and stays in the
// history (LabelStopText). When the print service never answered for the copy sent last
// (Printer::DeliveryUnknown), that copy may yet print: "第n页标签可能没有打印出来，其后的标签
// 没有打印。这一页的第3至第4号已记入历史记录，编号不会再用；如果没有打印出来，可以重新打印这
// 一页！". The printer's paper is put back afterwards.
bool PrintLabelPage(Printer& printer, long long page, QString* account = nullptr);
// Why the label sheet's counts cannot be printed: the setting named with its text and the
// range the print takes ("横向数量“150”不在1～100之间"); "" when both are within it.
QString LabelCountProblem();
bool PrintLabelPage(long long page);  // on the current printer
// Prints the pages first .. last in turn as one command, each in its copies, calling `show`
// with the page before it prints (the preview follows); when `show` answers false the
// command ends there, the pages before it printed. Failure as PrintLabelPage.
bool PrintLabelPages(Printer& printer, long long first, long long last,
                     const std::function<bool(long long)>& show, QString* account = nullptr);

// Where a label command stopped that the printer did not take whole, pages and copies counted
// from 1 as the clerk counts them.
struct LabelStop {
    long long first = 1, last = 1;  // the command's pages
    int copies = 1;                 // of each page
    int document = 0;       // the copy that did not go out, counted over the command; 0 unknown
    bool pdf = false;       // the PDF file printer: the command is one file, nothing of it printed
    bool numbered = false;  // the labels are recorded in the history
    bool takenBack = true;  // the pages that did not go out are out of the history again
};
// What the clerk is told after the cause: which page (and copy) and what after it did not
// print, and whether that page stays out of the history; then which pages before it printed
// (and are recorded). "第2页及以后的标签没有打印，也没有记入历史记录！第1页标签已经打印并记入
// 历史记录。" The PDF file printer: "停在第2页标签，标签都没有打印！".
QString LabelStopText(const LabelStop& stop);

// Prepares the printer for a copy: the label sheet's paper (the PDF file printer: A4,
// landscape when TagDir is ticked, or the label area's size when larger; a system printer:
// its own paper, landscape when TagDir is ticked); millimetres from the corner; copy pen.
void SetupLabelPrinter(Printer& printer);
// The labels of a page (millimetres from the label area's corner) and their bills; none
// for a label area without a size.
struct LabelSheet {
    std::vector<LabelCell> cells;
    std::vector<BillValues> bills;  // one per cell
};
// The running numbers the records do not fill follow on from the next one, `ahead` labels on.
LabelSheet SheetOf(long long page, int ahead = 0);
// How labels are drawn on paper: in millimetres from the paper's corner less the calibration
// offsets (M_X, M_Y, each less 10), shifted right to the middle of an A4 sheet when the paper
// is fed centred (O2(3)) and the sheet is upright (TagDir), each text at the printer font
// size that matches the label's scale (FitPrinterFontSize at the label width over the bill
// width, Wid). Not valid without a bill width, label columns or a label area width.
LabelMedium PaperMedium();
// Prints the labels of a sheet (DrawLabels on PaperMedium), noting the picture files that
// cannot be read in `unread` (when given).
void PrintSheet(DrawTarget& printer, const LabelSheet& sheet, UnreadPictures* unread = nullptr);
// Lays out and prints the labels of the page (SheetOf, PrintSheet). A label area or a bill
// without a size prints no labels.
void PrintLabelCells(DrawTarget& printer, long long page);
// The dotted magenta lines at the right and bottom edge of every label.
void PrintLabelOutlines(DrawTarget& printer, int rows, int cols);

}  // namespace bw
