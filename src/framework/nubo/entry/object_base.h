// The base of the objects behind NuboEntry and their sub-objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "coreutil/host_link.h"
#include "framework/nubo/entry/nubo_property.h"

namespace kavolt::nubo {

// An object behind NuboEntry, or one of its sub-objects. A derived class fills the tables in its
// constructor.
class CNUBOObjBase {
 public:
  using Arguments = std::vector<std::string>;
  using ObjectArray = std::vector<std::unique_ptr<CNUBOObjBase>>;

  struct NuboMethod {
    std::string_view name;
    std::function<bool(double& result, const Arguments& arguments)> run;
  };

  // One object, or an array whose elements are reached as NAME1, NAME2 and so on.
  struct SubObject {
    std::string_view name;
    CNUBOObjBase* object = nullptr;
    const ObjectArray* array = nullptr;
  };

  // Where a dotted path leads: to an object, to an array of them, or nowhere.
  struct Place {
    CNUBOObjBase* object = nullptr;
    const ObjectArray* array = nullptr;
  };

  CNUBOObjBase() = default;
  CNUBOObjBase(const CNUBOObjBase&) = delete;
  CNUBOObjBase& operator=(const CNUBOObjBase&) = delete;
  virtual ~CNUBOObjBase() = default;

  // Gives the properties their defaults, here and in the sub-objects.
  virtual bool InitValues();
  virtual void BeforeUnload() {}

  // Each adds to `visits` the number of objects that were asked for a path or a name.
  Place Follow(std::string_view path, int& visits);
  const NuboProperty* FindProperty(std::string_view path, std::string_view name, int& visits);
  const NuboMethod* FindMethod(std::string_view path, std::string_view name, int& visits);

  void ListMembers(const coreutil::HostLink& host, const std::string& prefix = {}) const;

 protected:
  // May supply an object that is asked in this one's place, for a path or a name that the tables
  // lack. The other of the two is empty.
  virtual CNUBOObjBase* FindDynamicObject(std::string_view /*path*/, std::string_view /*name*/) {
    return nullptr;
  }

  std::vector<NuboProperty> properties_;
  std::vector<NuboMethod> methods_;
  std::vector<SubObject> subObjects_;

 private:
  template <class Member>
  const Member* Find(std::vector<Member> CNUBOObjBase::*table, std::string_view path,
                     std::string_view name, int& visits);
};

}  // namespace kavolt::nubo
