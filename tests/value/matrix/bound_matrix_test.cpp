#include <cmath>
#include <functional>

#include "abi/binding_records.h"
#include "value/matrix/matrix_fixture.h"

namespace kavolt::test {
namespace {

using nubo::DoublePair;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

class BoundMatrix : public MatrixTest {
 protected:
  using Surface = std::function<double(double x, double y)>;

  core::Matrix& Sampled(const std::string& name, int rows, int columns, abi::MatrixCoordinates box,
                        const Surface& f, abi::CellKind kind = abi::CellKind::Double) {
    Rows cells(rows);
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < columns; ++j) {
        cells[i].push_back(f(std::lerp(box.xFrom, box.xTo, j / (columns - 1.0)),
                             std::lerp(box.yFrom, box.yTo, i / (rows - 1.0))));
      }
    }
    core::Matrix& matrix = HostMatrix(name, cells, kind);
    matrix.SetCoordinates(box);
    return matrix;
  }

  double At(const ValueRef& layer, double x, double y, int method) {
    return layer.Call<double>("InterpolateAt", {x, y, method, status});
  }

  Value Polyline(const std::vector<DoublePair>& points) {
    Value line = Create(type::kLocalSeries | type::kDoublePair);
    line.Call("SetSize", {Count(points)});
    for (int i = 0; i < Count(points); ++i) line[i].Write(points[i]);
    return line;
  }

  static bool WasAnnounced(core::Matrix& matrix) {
    return (std::exchange(matrix.Data().usage.changes, 0) & abi::ChangeNotice::kModified) != 0;
  }

  const Value status = Create(type::kInt);
};

TEST_F(BoundMatrix, WorksInTheCoresMemoryAndAnnouncesOnlyWhatItWrites) {
  core::Matrix& host = HostMatrix("Grid", {{1, 2, 3}, {4, 5, 6}}, abi::CellKind::Short);
  core::Matrix& other = HostMatrix("Copy", {{0}}, abi::CellKind::Short);
  Bound("Grid", type::kShort).Call("Rotate", {90});
  EXPECT_EQ(RowsOf(host), (Rows{{3, 6}, {2, 5}, {1, 4}}));
  EXPECT_TRUE(WasAnnounced(host));

  Bound("Grid", type::kShort).Call("Difference", {Bound("Copy", type::kShort), 1, 2});
  EXPECT_EQ(RowsOf(other), (Rows{{3}, {3}, {3}}));
  EXPECT_TRUE(WasAnnounced(other));
  EXPECT_FALSE(WasAnnounced(host));

  Bound("Grid", type::kShort)[2][1].Apply(OpCode::Add, 10);
  EXPECT_EQ(Number("Grid[6]"), 14);
  EXPECT_TRUE(WasAnnounced(host));
}

TEST_F(BoundMatrix, AVectorIsAnnouncedWhenWrittenAndTheMatrixOnlyWhenItIs) {
  core::Matrix& host = HostMatrix("Grid", {{1, 0, 3}, {4, 5, 6}});
  const std::tuple<const char*, Arguments, bool> cases[] = {
      {"GetRow", {1}, false},          {"GetColumn", {2}, false}, {"CopyToVector", {0}, false},
      {"GetDiagonal", {0}, false},     {"SumColumns", {}, false}, {"AllNonZero", {1, 0.0}, false},
      {"AnyNonZero", {2, 0.0}, false}, {"SetRow", {0}, true},     {"SetColumn", {1}, true},
      {"CopyFromVector", {1}, true},   {"SetDiagonal", {0}, true}};
  for (auto [method, arguments, writesMatrix] : cases) {
    SetColumn("V_A", {7, 8});
    Data("V_A").usage.changes = 0;
    WasAnnounced(host);
    {
      const Value vector = Create(type::kBoundSeries | type::kDouble, {"V_A"});
      arguments.insert(arguments.begin(), vector);
      Bound("Grid").Call(method, arguments);
    }
    const bool isVectorAnnounced = (Data("V_A").usage.changes & abi::ChangeNotice::kModified) != 0;
    EXPECT_EQ(isVectorAnnounced, !writesMatrix) << method;
    EXPECT_EQ(WasAnnounced(host), writesMatrix) << method;
  }
}

TEST_F(BoundMatrix, EveryDestinationIsAnnouncedAndItsSourceIsNot) {
  core::Matrix& source = HostMatrix("Source", {{1, 2}, {3, 4}});
  core::Matrix& target = HostMatrix("Target", {{0}});
  const Value row = Matrix({{5, 6}});
  const std::tuple<const char*, Arguments> cases[] = {{"Concatenate", {1, row}},
                                                      {"LowerTriangle", {0}},
                                                      {"UpperTriangle", {0}},
                                                      {"GetBlock", {0, 0, 1, 1}},
                                                      {"GetBlockConverted", {0, 0, 1, 1}},
                                                      {"PadBorder", {1, 0}},
                                                      {"Ceil", {}},
                                                      {"CumulativeSum", {1}},
                                                      {"CumulativeProduct", {2}},
                                                      {"CopyDim0", {1}},
                                                      {"CopyDim1", {2}}};
  for (auto [method, arguments] : cases) {
    WasAnnounced(source);
    {
      const Value destination = Bound("Target");
      arguments.insert(
          std::string_view(method) == "Concatenate" ? arguments.end() : arguments.begin(),
          destination);
      Bound("Source").Call(method, arguments);
    }
    EXPECT_TRUE(WasAnnounced(target)) << method;
    EXPECT_FALSE(WasAnnounced(source)) << method;
  }
}

TEST_F(BoundMatrix, BindsOnlyToAMatrixThatFits) {
  HostMatrix("Grid", {{1}});
  SetColumn("S_A", {1, 2});
  const Value misfit = Bound("Grid", type::kShort);
  EXPECT_EQ(values.LastReport(), Error::InitFailed);
  EXPECT_EQ(misfit.Call("IsAttached"), 0);

  const Value m = Create(type::kBoundMatrix | type::kDouble, {}, 2);
  EXPECT_EQ(m[1].Call("Attach", {"S_A"}), 0);
  EXPECT_EQ(m[1].Call("Attach", {"Nothing"}), 0);
  EXPECT_EQ(m[1].Call("Attach", {"grid"}), 1);
  EXPECT_EQ(m[1].Call<std::string>("GetName"), "Grid");
  EXPECT_EQ(m[0].TryCall("GetName"), Error::Refused);
  EXPECT_EQ(m[0].TryApply(OpCode::Assign, 1), Error::NotAllocated);
  EXPECT_EQ(m[0].TryCall("GetXFrom"), Error::Failed);
  EXPECT_EQ(m[2].TryCall("ColumnToX", {0}), Error::OutOfRange);
  EXPECT_EQ(m->ClearData(), Error::None);
  EXPECT_EQ(Number("Grid[1]"), 0);
  m[1].Call("Detach");
  EXPECT_EQ(m[1].Call("IsAttached"), 0);
}

TEST_F(BoundMatrix, FollowsWhatOthersDoToTheMatrix) {
  core::Matrix& host = HostMatrix("Grid", {{1, 2, 3}, {4, 5, 6}});
  const Value a = Bound("Grid"), b = Bound("Grid");
  a.Call("Transpose");
  EXPECT_EQ(RowsOf(b), (Rows{{1, 4}, {2, 5}, {3, 6}}));
  b.Call("SetSize", {1, 8});
  EXPECT_EQ(RowsOf(a), (Rows{{1, 4, 2, 5, 3, 6, 0, 0}}));
  host.Data().Resize({0, 2});
  EXPECT_EQ(a.TryCall("GetMax"), Error::NotAllocated);
  core.GetProject().RemoveWindow(host);
  EXPECT_EQ(b.TryCall("FlipUpDown"), Error::Refused);
}

TEST_F(BoundMatrix, ARefusedSizeIsReportedAndLosesNothing) {
  core::Matrix& host = HostMatrix("Grid", {{M, M}});
  const Value m = Bound("Grid");
  EXPECT_EQ(m.TryCall("SetSize", {12000, 12000}), Error::Failed);
  EXPECT_EQ(m.TryCall("RemoveEmptyRows", {0}), Error::Failed);
  EXPECT_EQ(m.TryCall("SetXTo", {HUGE_VAL}), Error::Failed);
  EXPECT_EQ(RowsOf(host), (Rows{{M, M}}));
}

TEST_F(BoundMatrix, TrimmingNarrowsTheUsedRowsButKeepsEveryCell) {
  core::Matrix& host = HostMatrix("Grid", {{M, 1}, {2, M}});
  const Value m = Bound("Grid");
  m.Call("SetRange", {1, abi::TrimOptions::kMoveUp});
  m.Call("SetRange", {0, abi::TrimOptions::kDrop});
  EXPECT_EQ(host.Data().Rows(), (abi::RowRange{1, 3}));
  EXPECT_EQ(RowsOf(m), (Rows{{M, 1}, {2, M}}));
}

TEST_F(BoundMatrix, MapsCoordinatesToElements) {
  core::Matrix& host = HostMatrix("Grid", {{1, 2}, {3, 4}, {5, 6}}, abi::CellKind::Byte);
  const Value m = Bound("Grid", type::kByte);
  EXPECT_EQ(m.Call<double>("GetYTo"), 3);
  m.Call("SetXFrom", {10});
  m.Call("SetXTo", {20});
  m.Call("SetYFrom", {0});
  m.Call("SetYTo", {1});
  EXPECT_EQ(host.Coordinates(), (abi::MatrixCoordinates{10, 0, 20, 1}));
  EXPECT_EQ(m.Call<double>("RowToY", {1}), 0.5);
  EXPECT_EQ(m.Call<double>("ColumnToX", {2}), M);
  EXPECT_EQ(m.Call<double>("GetValueAtXY", {20, 0.25}), 4);
  EXPECT_EQ(m.Call<double>("GetValueAtXY", {10, 0.24}), 1);
  EXPECT_EQ(m.Call<double>("GetValueAtXY", {std::nan(""), 0}), M);
  EXPECT_EQ(m.Call("SetValueAtXY", {21, 1, 9}), 0);
  EXPECT_EQ(m.Call("SetValueAtXY", {16, 1, 300}), 1);
  EXPECT_EQ(host.Number(2, 1), 44);

  const Value from = Create(type::kDouble), to = Create(type::kDouble);
  EXPECT_EQ(m.Call("SetHostRange", {1, 1, 0}), 0);
  EXPECT_EQ(m.Call("GetHostRange", {from, to}), 0);
  EXPECT_EQ(m.Call("SetHostRange", {-2, 7, 1}), 1);
  EXPECT_EQ(m.Call("GetHostRange", {from, to}), 1);
  EXPECT_EQ(to.Read<double>() - from.Read<double>(), 9);
}

TEST_F(BoundMatrix, EachInterpolationIsExactForItsDegree) {
  Sampled("Bowl", 4, 5, {0, 0, 4, 3}, [](double x, double y) { return x * x + 2 * y * y + x * y; });
  const Numbers expected = {11, 12.125, 11.5, 11.5};
  for (int method = 0; method < 4; ++method) {
    EXPECT_NEAR(At(Bound("Bowl"), 0.5, 2.25, method), expected[method], 1e-13);
    EXPECT_EQ(At(Bound("Bowl"), 4, 3, method), 46);
  }
  for (int degree = 1; degree <= 3; ++degree) {
    const auto f = [=](double x, double y) {
      return (std::pow(x, degree) - 2 * x + 1) * (3 * std::pow(y, degree) + y - 5);
    };
    const std::string name = "Degree" + std::to_string(degree);
    Sampled(name, 6, 7, {-1, 2, 2, 3}, f);
    const Value m = Bound(name);
    for (double t : {0.0, 0.03, 0.37, 0.55, 0.98})
      EXPECT_NEAR(At(m, 3 * t - 1, 3 - t, degree), f(3 * t - 1, 3 - t), 1e-11) << degree;
  }
}

TEST_F(BoundMatrix, InterpolationSaysWhyItCannot) {
  HostMatrix("Line", {{1, 2, 3}});
  const std::tuple<double, int, int> cases[] = {{2, 0, 0},  {2, 1, -8},  {2, 2, -9},  {2, 3, -10},
                                                {2, 4, -5}, {2, -1, -5}, {3.5, 0, -6}};
  for (auto [x, method, code] : cases) {
    EXPECT_EQ(At(Bound("Line"), x, 1, method), code == 0 ? 2 : M);
    EXPECT_EQ(status.Read<int>(), code);
  }
  EXPECT_EQ(Bound("Line").TryCall("InterpolateAt", {"x", 1, 0, status}), Error::Refused);
  EXPECT_EQ(status.Read<int>(), 0);
}

TEST_F(BoundMatrix, IntegersAreTruncatedOnceAndDoNotWrap) {
  Sampled(
      "Flat", 4, 4, {0, 0, 1, 1}, [](double, double) { return 3; }, abi::CellKind::Int);
  const Value flat = Bound("Flat", type::kInt);
  for (int step = 0; step < 100; ++step) EXPECT_EQ(At(flat, step / 99.0, 0.7, 1 + step % 3), 3);
  HostMatrix("Step", Rows(3, {10, 13, 255, 255, 0}), abi::CellKind::Byte);
  EXPECT_EQ(At(Bound("Step", type::kByte), 1.5, 1, 1), 11);
  EXPECT_EQ(At(Bound("Step", type::kByte), 3.5, 1, 2), 255);
}

TEST_F(BoundMatrix, TheSplineFollowsTheLayerItsElementsAndItsBox) {
  core::Matrix& first = Sampled("X", 4, 4, {0, 0, 3, 3}, [](double x, double) { return x; });
  Sampled("Y", 4, 4, {0, 0, 3, 3}, [](double, double y) { return y; });
  const Value m = Create(type::kBoundMatrix | type::kDouble, {}, 2);
  m[0].Call("Attach", {"X"});
  m[1].Call("Attach", {"Y"});
  EXPECT_DOUBLE_EQ(At(m[1], 1, 2, 3), 2);
  EXPECT_DOUBLE_EQ(At(m[0], 1, 2, 3), 1);
  first.SetNumber(2, 1, 9);
  EXPECT_DOUBLE_EQ(At(m[0], 1, 2, 3), 9);
  m[0].Call("SetXTo", {1});
  EXPECT_DOUBLE_EQ(At(m[0], 1, 2, 3), 3);
}

TEST_F(BoundMatrix, WithoutTheCoresSplineOnlyTheSplineFailsAndItIsSoughtAgain) {
  Sampled("Plane", 4, 4, {0, 0, 3, 3}, [](double x, double y) { return x + 2 * y; });
  const Value m = Bound("Plane");
  OfferRoutines(false);
  EXPECT_EQ(At(m, 1.5, 1, 3), M);
  EXPECT_EQ(status.Read<int>(), -7);
  EXPECT_DOUBLE_EQ(At(m, 1.5, 1, 1), 3.5);
  OfferRoutines(true);
  EXPECT_DOUBLE_EQ(At(m, 1.5, 1, 3), 3.5);
  EXPECT_EQ(status.Read<int>(), 0);
}

TEST_F(BoundMatrix, ProfilesArePlacedEvenlyAndEndOnTheLastPoint) {
  Sampled("Slope", 4, 8, {0, 0, 0.7, 0.3}, [](double x, double y) { return 10 * x + 100 * y; });
  const Value m = Bound("Slope"), points = Polyline({}), profile = Vector();
  const Value corner = Polyline({{0, 0}, {0, 0}, {0.3, 0}, {0.3, 0.3}});
  for (int method : {1, 2, 3}) {
    m.Call("GetProfile", {corner, points, profile, 4, method});
    EXPECT_THAT(NumbersOf(profile), Pointwise(DoubleNear(1e-12), Numbers{0, 2, 13, 33}));
  }
  for (int count = 2; count < 60; ++count) {
    m.Call("GetProfile", {Polyline({{0.1, 0.3}, {0.7, 0.3}}), points, profile, count, 1});
    EXPECT_THAT(NumbersOf(profile),
                testing::AllOf(testing::SizeIs(count), testing::Each(testing::Gt(30))));
    EXPECT_EQ(points[count - 1].Read<DoublePair>(), (DoublePair{0.7, 0.3}));
  }
  m.Call("GetProfile", {Polyline({{0.6, 0}, {0.85, 0}}), points, profile, -1, 0});
  EXPECT_THAT(NumbersOf(profile), ElementsAre(testing::DoubleEq(6), M, M));

  EXPECT_EQ(m.Call("GetProfile", {Polyline({{1, 1}, {1, 1}}), points, profile, 5, 1}), -2);
  EXPECT_EQ(m.Call("GetProfile", {corner, points, profile, 1, 1}), -3);
  EXPECT_EQ(m.TryCall("GetProfile", {corner, points, Vector({}, type::kFloat), 2, 1}),
            Error::ElementType);
  EXPECT_EQ(m.TryCall("GetProfile", {Polyline({{0, 0}, {1e30, 0}}), points, profile, -1, 1}),
            Error::Failed);
  EXPECT_EQ(profile.Call("GetSize"), 3);
}

}  // namespace
}  // namespace kavolt::test
