#pragma once
// The hidden print frame with its document and report view as start-up builds them, for the
// report tests, and a headless Print of it into a PDF file.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gui/common/child_frame.h"
#include "gui/common/main_frame.h"
#include "gui/common/orbanth_doc.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/reports/orbanth_view.h"
#include "platform/testkit/driver.h"
#include "platform/ui/frame_wnd.h"

namespace gui::testing {

class ReportFrame {
 public:
  // Call with ASSERT_NO_FATAL_FAILURE.
  void Open() {
    platform::ui::SetAppPrinter({});
    doc_template_ = std::make_unique<platform::ui::MultiDocTemplate>(
        kPrintDocumentResourceId, std::string(kPrintDocumentStrings), &COrbanthDoc::CreateObject,
        &CChildFrame::CreateObject, &reports::COrbanthView::CreateObject, PrintDocumentMenu());
    frame_ = std::make_unique<CMainFrame>();
    ASSERT_TRUE(frame_->LoadFrame(PrintFrameResources()));
    ASSERT_NE(doc_template_->OpenDocumentFile(*frame_), nullptr);
    frame_->MDIGetActive()->MDIMaximize();
    frame_->ShowWindow(platform::ui::SW_HIDE);
    view_ = static_cast<reports::COrbanthView*>(frame_->MDIGetActive()->GetActiveView());
  }
  void Close() {
    frame_.reset();
    doc_template_.reset();
    platform::ui::SetAppPrinter({});
  }
  // Ctrl+P with the printer prompt answered by "print to `pdf`"; the PDF's page count.
  int PrintToPdf(const std::filesystem::path& pdf, bool landscape = false) {
    platform::testkit::Prompts prompts;
    platform::ui::PrintChoice choice;
    choice.print_to_file = true;
    choice.output_file = pdf.string();
    choice.landscape = landscape;
    prompts.AnswerPrinter(choice);
    platform::testkit::Driver d(*frame_);
    d.PressKey('P', platform::ui::MK_CONTROL);
    return PdfPages(pdf);
  }

  CMainFrame& frame() { return *frame_; }
  reports::COrbanthView& view() { return *view_; }

 private:
  std::unique_ptr<platform::ui::MultiDocTemplate> doc_template_;
  std::unique_ptr<CMainFrame> frame_;
  reports::COrbanthView* view_ = nullptr;
};

}  // namespace gui::testing
