#pragma once
// COrbanthDoc: the empty document of the hidden print frame. It holds no data; it exists so
// that the print and preview machinery has a document for the report view.

#include <memory>

#include "platform/ui/doc_view.h"

namespace gui {

class COrbanthDoc : public platform::ui::Document {
 public:
  // The document template's factory.
  static std::unique_ptr<platform::ui::Document> CreateObject();

  bool OnNewDocument() override;
  void Serialize(platform::ui::Archive& archive) override;
};

}  // namespace gui
