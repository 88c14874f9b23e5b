// Exports that several test processes read and none changes: ctest makes each once for
// the whole run (the shared_exports fixture, whose folder GRAPHSHEETS_SHARED_EXPORTS
// names), rather than every test process making its own; a test run alone, outside
// ctest, makes its own once.
#pragma once
#include <string>

// The path of the export `name`, made by `export_pages` from the test's working folder
// (the run folder, where times.ttf is):
//   "png"         export-pages all FOLDER
//   "handout.pdf" export-pages all FILE
//   "letter.pdf"  export-pages all FILE --paper letter
// A failed or missing export is a test failure, and its path is returned all the same.
std::string shared_export(const std::string& export_pages, const std::string& name);
