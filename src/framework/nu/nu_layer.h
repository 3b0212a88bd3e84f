// The host's worksheets, and the places where it stores things for a library.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "abi/worksheet_records.h"
#include "framework/nu/nu_script.h"

namespace kavolt::nu {

// A named object that the host keeps with a layer for as long as this one lives.
class NuMemoryObject : public Nuobj {
 public:
  NuMemoryObject(abi::LayerHandle layer, std::string name);
  NuMemoryObject(const NuMemoryObject&) = delete;
  NuMemoryObject& operator=(const NuMemoryObject&) = delete;
  ~NuMemoryObject() override;

  abi::LayerHandle Handle() const { return handle_; }

 private:
  abi::LayerQuery owner_;
  std::string name_;
  abi::LayerHandle handle_;
};

// Columns count from 1.
class NuLayer : public Nuobj {
 public:
  // `label` names the layer's memory object.
  NuLayer(std::string_view name, abi::LayerQuery query, std::string label = {});

  abi::LayerHandle Handle() const { return handle_; }
  virtual bool IsAttached() const { return handle_ != abi::LayerHandle::None; }

  // Created on first use; None if the host refuses.
  abi::LayerHandle GetMemoryObject();

  int ColumnCount() const;

  // An index of 0 appends, and an empty name leaves the naming to the host.
  bool AddColumn(const std::string& name, abi::ColumnType type, int index = 0,
                 const std::string& label = {});
  bool AddTextColumn(const std::string& name, int index = 0, const std::string& label = {}) {
    return AddColumn(name, abi::ColumnType::Text, index, label);
  }
  std::optional<std::string> ColumnName(int column) const;
  bool SetColumnName(int column, const std::string& name);
  bool SetColumnLabel(int column, const std::string& label);
  bool SetColumnType(int column, abi::ColumnType type);

  // The column's type; none if the host refuses. Column 0 counts as text.
  std::optional<abi::ColumnType> CheckColumn(int column) const;

 private:
  abi::LayerHandle handle_ = abi::LayerHandle::None;
  std::string label_;
  std::unique_ptr<NuMemoryObject> memoryObject_;
};

class NuKavoltWks : public NuLayer {
 public:
  explicit NuKavoltWks(std::string_view name, std::string label = {});

  const std::string& Name() const { return name_; }

  // Logs an error when it is not.
  bool IsAttached() const final;

 private:
  std::string name_;
};

// A set of named texts that the host stores with the project.
class NuFrame : public Nuobj {
 public:
  // Without a name, the project's own frame.
  explicit NuFrame(const char* name = nullptr, abi::LayerQuery query = {});

  std::optional<std::string> ReadText(const std::string& key) const;
  bool WriteText(const std::string& text, const std::string& key, bool clearFirst);

 private:
  abi::LayerHandle handle_;
};

}  // namespace kavolt::nu
