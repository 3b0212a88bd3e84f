// The classes above the value interface: archives, child items, validity and member lookup.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "coreutil/host_link.h"
#include "framework/nubo/member_table.h"

namespace kavolt::nubo {

// This library's link to the core. It is unconnected until the library's entry sets it.
coreutil::HostLink& Host();

// What the framework sees of the core's archive.
struct CSRArchive {
  static constexpr std::uint32_t kMarker = 0xECFD973A;

  std::uint32_t marker = kMarker;
  bool loading = false;
  std::uint32_t objectSchema = 0;
};

class CSRArchiveException : public std::runtime_error {
 public:
  static constexpr int kSchemaTooOld = 5;

  CSRArchiveException() : std::runtime_error("the stored object is too old") {}
  int Cause() const { return kSchemaTooOld; }
};

class CSRBase {
 public:
  virtual ~CSRBase() = default;

  // An archive without the marker is not the core's, and is left alone.
  void Serialize(CSRArchive& archive);

 protected:
  virtual void SerializeBody(CSRArchive& archive) { CheckSchema(archive); }
  virtual std::uint32_t Schema() const { return 0x80000012; }

  // Throws CSRArchiveException when the stored object is older than this class can load.
  void CheckSchema(const CSRArchive& archive) const;
};

// An object that may list child items, which it keeps owning.
class CKKSRObj : public CSRBase {
 public:
  virtual bool HasItems() const { return false; }
  virtual CKKSRObj* GetFirstItem() { return nullptr; }
  virtual CKKSRObj* GetNextItem() { return nullptr; }

  // The items by their texts, without regard to case; equal ones keep their order.
  std::vector<CKKSRObj*> CollectItems();

  virtual std::string GetText() const { return {}; }
  int CompareText(const CKKSRObj& other) const;
};

class NUBOObj : public CKKSRObj {
 public:
  virtual bool IsValid() const { return true; }

 protected:
  std::uint32_t Schema() const override { return 0xFFFF; }
};

class CTypeBase : public NUBOObj {
 public:
  // The table of the object's class, if it has members.
  virtual const MemberTable* Members() const { return nullptr; }

  const MethodEntry* FindMember(std::string_view name, MemberKind kind) const {
    return FindMethodEntry(Members(), name, kind);
  }

  // Runs a method, getter or setter that FindMember found on this object. Every Refusal ends here.
  virtual Error Invoke(MemberBody body, CCallFrame& frame) noexcept;
};

}  // namespace kavolt::nubo
