#pragma once

namespace testkit {

class IndexWriter;

// The controls the tall scrolling windows (the journal, the skills, profiles and bulletin messages)
// share: the minimise button (2093) and the journal's minimised picture (2096), the resize grip
// (2094, 2095 under the pointer) and the journal's title (2090).
void AddDemoJournalArt(IndexWriter& gumps);

} // namespace testkit
