#pragma once

namespace testkit {

class IndexWriter;

// The controls the tall scrolling windows (the journal, the skills, profiles and bulletin messages)
// share: the minimise button (2093) and the journal's minimised picture (2096), the resize grip
// (2094, 2095 under the pointer) and the journal's title (2090); and the paper sheet they, the tip of
// the day and the help request are drawn on: its top (2080), middle (2081, 2082) and bottom (2083).
// The mahjong table's message log repeats the top piece over its whole size, so that piece is alike
// in every row: repeated down the log it lays no band across the lines.
void AddDemoJournalArt(IndexWriter& gumps);

} // namespace testkit
