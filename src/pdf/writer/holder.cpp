#include "pdf/writer/holder.h"

#include <fmt/core.h>

namespace kavolt::pdf {

int CPdfObject::GetNumber() {
  if (number_ == 0) {
    holder_.numbered_.push_back(this);
    number_ = static_cast<int>(holder_.numbered_.size());
  }
  return number_;
}

void CPdfObject::WriteObject() {
  if (offset_ != 0) return;
  OutputFile& file = holder_.file_;
  offset_ = file.Position();
  file.Write(fmt::format("{} 0 obj\n", GetNumber()));
  WriteBody(file);
  file.Write("endobj\n");
}

CPdfHolder::CPdfHolder(OutputFile& file) : file_(file) {
  file_.Write("%PDF-1.2\n%\xE2\xE3\xCF\xD3\n");
}

void CPdfHolder::CloseOutput(CPdfObject& catalog) {
  // Writing an object may number further ones.
  for (std::size_t i = 0; i < numbered_.size(); ++i) numbered_[i]->WriteObject();

  const std::uint64_t table = file_.Position();
  const std::size_t size = numbered_.size() + 1;
  file_.Write(fmt::format("xref\n0 {}\n0000000000 65535 f \n", size));
  for (const CPdfObject* object : numbered_) {
    file_.Write(fmt::format("{:010} 00000 n \n", object->offset_));
  }
  file_.Write(fmt::format("trailer\n<<\n/Size {}\n/Root {}\n>>\nstartxref\n{}\n%%EOF\n", size,
                          catalog.Reference(), table));
}

}  // namespace kavolt::pdf
