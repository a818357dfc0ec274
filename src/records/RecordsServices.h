#pragma once
// What records and batch data answer through the doors (common/Services.h).

namespace bw {

// Fills the records' door: default records, the batch rows after the batch grid changed and
// the count of a format's bills in the history.
void InstallRecordsServices();

}  // namespace bw
