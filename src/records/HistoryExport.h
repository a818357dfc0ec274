#pragma once
// The history page's export (导出记录): the grid as the clerk sees it, or, when its view
// leaves bills out, every bill of its format once the clerk has chosen so.

namespace bw {

class Grid;

// Exports the history grid through the grid export (sheet "Bellweft打印历史数据"). When the
// grid's view left bills out, the clerk is first asked how many of how many bills the grid
// shows: 是 loads every bill of the grid's format as the show-all button does (the column
// that was sorted sorted again the same way) and exports them, 否 exports the rows shown,
// 取消 writes nothing. A load that the file refuses has told the clerk and exports nothing.
void ExportHistoryGrid(Grid& grid);

}  // namespace bw
