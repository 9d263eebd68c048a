#pragma once
// The guideline editions a project's codes (GuidelineSettings) stand for. Every
// deliverable asks these questions of the codes; they are answered here once.

namespace ob::GuidelineEditions {

// Construction-index codes 1 and 2 are the older edition of the index and its
// category files (meeting, plan, others); every other code the newer one.
constexpr bool IsOlderIndexEdition(int indexC) { return indexC == 1 || indexC == 2; }

// The codes whose projects have facility documents: 2 and 7.
constexpr bool HasFacilityDocuments(int indexC) { return indexC == 2 || indexC == 7; }

// Codes 6 and 7: the newer index editions that name their own DTDs and styles.
constexpr bool IsNewestIndexEdition(int indexC) { return indexC == 6 || indexC == 7; }

// The index codes a deliverable can be written for: 1, 2, 6 and 7.
constexpr bool IsExportableIndexCode(int indexC)
{
    return IsOlderIndexEdition(indexC) || IsNewestIndexEdition(indexC);
}

// Drawing codes 1-3 and photo codes 1-4 are the older editions of their files.
constexpr bool IsOlderDrawingEdition(int drawingCode) { return drawingCode >= 1 && drawingCode <= 3; }
constexpr bool IsOlderPhotoEdition(int photoCode) { return photoCode >= 1 && photoCode <= 4; }

} // namespace ob::GuidelineEditions
