// The script object, and the exports of its library.

#include "objects/stat/make_xdata.h"
#include "objects/stat/stat_ds.h"
#include "objects/stat/stat_lr.h"
#include "objects/stat/stat_mr.h"
#include "objects/stat/stat_pr.h"

namespace kavolt::stat {
namespace {

class Stat final : public StatProperties {
 public:
  Stat() {
    DeclareMembers(
        {
            {&confLevel, "CONFLEVEL"},
            {&df, "DF"},
            {&r, "R"},
            {&sd, "SD"},
            {&xMean, "XMEAN"},
            {&yMean, "YMEAN"},
            {&cod, "COD"},
            {&adRsq, "ADRSQ"},
            {&nPts, "NPTS"},
            {&chiSqrErr, "CHISQRERR"},
            {&ssr, "SSR"},
            {&sse, "SSE"},
            {&ssto, "SSTO"},
            {&sxx, "SXX"},
            {&msr, "MSR"},
            {&mse, "MSE"},
            {&wTotal, "WTOTAL"},
            {&fValue, "Fvalue"},
            {&pValue, "Pvalue"},
            {&fitYData, "FITYDATA"},
            {&fitXData, "FITXDATA"},
            {&uclData, "UCLDATA"},
            {&lclData, "LCLDATA"},
            {&uplData, "UPLDATA"},
            {&lplData, "LPLDATA"},
            {&errBarData, "ERRBARDATA"},
            {&resData, "RESDATA"},
        },
        {
            {&reset_, "RESET"},
            {&line_, "LR"},
            {&polynomial_, "PR"},
            {&multiple_, "MR"},
            {&makeX_, "MAKEX"},
            {&descriptive_, "DS"},
        });
    SetDefaults();
  }

  void SetDefaults() override {
    constexpr double kDefaultConfidence = 0.95;
    NuWks::SetDefaults();
    confLevel.SetValue(kDefaultConfidence);
    for (Result* result : {&r, &cod, &adRsq, &fValue, &pValue}) result->Store(kUndefined);
    nu::ClearErrorLog();
  }

 protected:
  abi::Outcome Access(std::string_view name, nu::NuAccess access) override {
    return AssignsWhole(Properties(), name, access) ? abi::Outcome::Handled
                                                    : NuWks::Access(name, access);
  }

  abi::Outcome AccessSub(std::string_view methodName, std::string_view name,
                         nu::NuAccess access) override {
    const nu::NuMethod* method = FindMethod(methodName);
    return method != nullptr && AssignsWhole(method->GetSubMemberTable(), name, access)
               ? abi::Outcome::Handled
               : NuWks::AccessSub(methodName, name, access);
  }

 private:
  // The framework reaches an indexed member only element by element.
  static bool AssignsWhole(const nu::NuMemberTable& table, std::string_view name,
                           nu::NuAccess access) {
    if (access.Kind() != nu::NuAccessKind::AssignNumber) return false;
    NuParaVector* vector = FindParaVector(table, name);
    if (vector != nullptr) vector->AssignWhole(access.Number());
    return vector != nullptr;
  }

  nu::NuReset reset_;
  StatLR line_{*this};
  StatPR polynomial_{*this};
  StatMR multiple_{*this};
  MakeXdata makeX_{*this};
  StatDS descriptive_{*this};
};

}  // namespace

KAVOLT_EXPORT abi::Outcome NUDLL(abi::Word context, const char* method, const char* name,
                                 void* value, abi::HostCallback callback, std::int32_t code) {
  static Stat object;
  return object.Dispatch(context, method, name, value, callback, code);
}

// The statistics follow no worksheet, which this answer tells the core.
KAVOLT_EXPORT std::uint32_t WKS_Update(abi::Word, abi::Word, abi::Word, abi::Word, abi::Word) {
  constexpr std::uint32_t kNoUpdate = 0xEDCBABCD;
  return kNoUpdate;
}

}  // namespace kavolt::stat
