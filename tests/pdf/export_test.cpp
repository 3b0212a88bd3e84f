#include <cmath>

#include "pdf_test.h"
#include "support/faults.h"

namespace kavolt::test {
namespace {

using PdfExport = PdfTest;

TEST_F(PdfExport, AnEmptyPictureIsThePrologue) {
  picture.frame = {0, 0, 2539, 2539};
  Export();
  EXPECT_THAT(ReadFile("out.pdf"), testing::StartsWith("%PDF-1.2\n%\xE2\xE3\xCF\xD3\n"));
  EXPECT_THAT(ReadFile("out.pdf"),
              HasSubstr("3 0 obj\n<</Type/Page\n/Resources 4 0 R\n/Parent 2 0 R\n"
                        "/MediaBox [0 0 72 72]\n/Contents 6 0 R\n>>\nendobj\n"));
  EXPECT_EQ(Content(),
            "/ExtGState1 gs\n/DeviceRGB CS\n/DeviceRGB cs\n0 0 0 SC\n0 0 0 sc\n1 0 0 1 0 0 cm\n"
            "0 0 72 72 re W* n\nq\nq\n%%EOF\nQ\nQ\n");
}

TEST_F(PdfExport, TheFrameFillsAPageOfTheGivenSize) {
  picture.frame = {2540, 2540, 5079, 5079};
  UseBrush(kRed);
  Add(Rectangle, {72, 72, 108, 108});
  for (const std::string_view settings : {std::string_view(), kRasterPage}) {
    Export(settings);
    Run("export pdf in.emf out.pdf settings.ini 8.5 11");
    EXPECT_THAT(Tool("pdfinfo out.pdf"), HasSubstr("612 x 792"));
    const gfx::IntRect ink = Render().InkBounds();
    EXPECT_EQ(ink.left + ink.top, 0);
    EXPECT_NEAR(ink.right, 306, 1);
    EXPECT_NEAR(ink.bottom, 396, 1);
  }
}

TEST_F(PdfExport, ContentIsCompressedAsTheSettingsSay) {
  for (int i = 0; i < 3000; ++i) Add(SetPixel, {i % 97, i % 89, i * 5591});
  Export("[Compression]\nASCIIEncoding=1\n");
  const std::string plain = Content();
  EXPECT_THAT(ReadFile("out.pdf"), Not(HasSubstr("/Filter")));
  Export("[Compression]\nTextCompression=1\nASCIIEncoding=1\n");
  EXPECT_THAT(ReadFile("out.pdf"), HasSubstr("/Filter [/ASCII85Decode /FlateDecode]"));
  EXPECT_EQ(Content(), plain);
}

TEST_F(PdfExport, FailuresAreToldAndLeaveTheOldFileWhole) {
  Export();
  const std::string old = ReadFile("out.pdf");
  WriteFile("text.emf", std::string(200, 'x'));
  WriteFile("cut.emf", picture.Bytes().substr(0, 96));

  // Each save copies the open path, and playing gives up on so much of that.
  Add(BeginPath);
  for (int i = 0; i < 5000; ++i) Add(LineTo, {i % 2, i});
  for (int i = 0; i < 5000; ++i) Add(SaveDC);
  WriteFile("greedy.emf", picture.Bytes());

  const std::pair<const char*, const char*> cases[] = {
      {"export pdf in.emf", "usage"},
      {"export pdf none.emf out.pdf", "cannot read none.emf"},
      {"export pdf text.emf out.pdf", "not a readable"},
      {"export pdf cut.emf out.pdf", "not a readable"},
      {"export pdf in.emf out.pdf settings.ini 0 5", "page size"},
      {"export pdf in.emf no/folder.pdf", "Can't create output file"},
      {"export pdf in.emf /dev/full", "Can't write output file"},
      {"export pdf greedy.emf out.pdf", "Can't write output file"},
  };
  for (const auto& [script, message] : cases) {
    EXPECT_THAT(ErrorOf(script), HasSubstr(message));
    EXPECT_EQ(ReadFile("out.pdf"), old) << script;
  }
}

// A PDF is never written over the metafile or the settings it is made from, by whatever name.
TEST_F(PdfExport, RefusesToWriteOverItsOwnSource) {
  Export("[Compression]\nASCIIEncoding=1\n");
  const std::string metafile = ReadFile("in.emf");
  const std::string settings = ReadFile("settings.ini");
  std::filesystem::create_directory("sub");
  std::filesystem::create_symlink("in.emf", "alias.emf");
  for (const char* script : {"export pdf in.emf in.emf", "export pdf in.emf sub/../in.emf",
                             "export pdf in.emf alias.emf", "export pdf alias.emf in.emf",
                             "export pdf in.emf settings.ini settings.ini"}) {
    EXPECT_THAT(ErrorOf(script), HasSubstr("which the export reads")) << script;
    EXPECT_EQ(ReadFile("in.emf"), metafile) << script;
    EXPECT_EQ(ReadFile("settings.ini"), settings) << script;
  }
  EXPECT_TRUE(std::filesystem::is_symlink("alias.emf"));
}

TEST_F(PdfExport, AFullDiskAKillOrAnUnwritableFolderLeavesTheOldFileWhole) {
  Export();
  UseBrush(kRed);
  Add(Rectangle, {0, 0, 50, 50});
  WriteFile("in.emf", picture.Bytes());
  const auto save = [this] { return ErrorOf("export pdf in.emf out.pdf").empty(); };
  ExpectFaultsLeaveFilesWhole(".", {"out.pdf"}, save);
  const std::string old = ReadFile("out.pdf");
  ASSERT_TRUE(save());
  EXPECT_NE(ReadFile("out.pdf"), old);
}

TEST_F(PdfExport, DamagedRecordsAreDroppedAndTheRestIsDrawn) {
  picture.AddBounded(Polygon, {0x40000001, 1, 2});
  picture.AddBounded(PolyPolygon16, {0xFFFFFFFF, 3});
  picture.AddBounded(ExtTextOutW, {1, 0, 0, 0, 0, 0x80000001, 76, 0, 0, 0, 0, 0, 0});
  picture.Add(ExtSelectClipRgn, {48, 1}, Pack({32, 1, 0x10000001, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
  AddDib({0x7FFFFFFF, 0x7FFFFFFF, 32, "bits"}, {0, 0, 144, 144});
  Add(AngleArc, {0, 0, 5, 0, FloatField(NAN)});
  Add(AngleArc, {0, 0, 5, 0, FloatField(1e30f)});
  Add(SetWorldTransform, {FloatField(INFINITY), 0, 0, 0, 0, 0});
  Add(SetMapMode, {8});
  Add(SetWindowExt, {0, 0});
  Add(RestoreDC, {-0x7FFFFFFF});
  Add(CreatePen, {1000, 0, 0, 0, 0});
  Add(SaveDC);
  UseBrush(kRed);
  Add(Rectangle, {20, 20, 40, 40});
  ExpectFromBothPlayers({{30, 30, kRed}, {50, 50, kWhite}});
  Export();
  EXPECT_THAT(Content(), testing::EndsWith("%%EOF\nQ\nQ\nQ\n"));
}

// A graph named in place of a metafile is drawn as its window draws it: a page of 160 by 120 mm
// with the frame, its value labels and the points, black for the first plot.
TEST_F(PdfExport, AGraphByItsNameIsExportedAsItsPicture) {
  Run("newsheet L X Y; for (i=1; i<=5; i+=1) { L_X[i] = i; L_Y[i] = i*i }; wks.c1 = 2; "
      "wks.c2 = 2; worksheet -p");
  Run("export pdf Graph1 out.pdf");
  Tool("qpdf --check out.pdf");
  EXPECT_THAT(Tool("pdfinfo out.pdf"), HasSubstr("454 x 341 pts"));
  // The Y axis is labelled down its side, the X axis along the foot.
  EXPECT_THAT(Tool("pdftotext -layout out.pdf -"),
              testing::ContainsRegex("25\\s+20\\s+15\\s+10\\s+5\\s+1 +2 +3 +4 +5"));
  const Image page = Render();
  EXPECT_GT(page.InkCount(), 5 * 9);  // at least the five points, at a point a pixel
  EXPECT_THAT(ErrorOf("export pdf Graph9 out.pdf"), HasSubstr("cannot read Graph9"));
}

}  // namespace
}  // namespace kavolt::test
