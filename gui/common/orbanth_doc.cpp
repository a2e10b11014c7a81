#include "gui/common/orbanth_doc.h"

namespace gui {

std::unique_ptr<platform::ui::Document> COrbanthDoc::CreateObject() { return std::make_unique<COrbanthDoc>(); }

bool COrbanthDoc::OnNewDocument() { return Document::OnNewDocument(); }

// The document has nothing to store or load.
void COrbanthDoc::Serialize(platform::ui::Archive&) {}

}  // namespace gui
