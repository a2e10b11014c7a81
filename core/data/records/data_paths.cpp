/*
 * Fills the global table of file paths by appending fixed tails to a few folders. The primary-data
 * folder leads to the colorant files, the data folder to the work files, databases and images, and
 * a setting can move the private database elsewhere. The table holds finished texts, so
 * BuildDataPaths must run again after any of these folders changes. The three database sets have
 * the same file names and differ in their folder and in the table fields they fill.
 * BuildDatabasePaths redirects these sets alone.
 */
#include "core/data/records/data_paths.h"

#include <string_view>

#include "core/data/settings_block.h"
#include "platform/text/text.h"

namespace core {

// A rebuild assigns to these strings in place, so a reference into the table, such as CostPath
// returns, names the new file afterwards.
DataPathTableRecord DataPathTable;

namespace {

// The templates' "%s" is always the leading folder; a plain join keeps it so without
// passing folder texts through a format string.
std::string Under(const std::string& folder, std::string_view tail) {
  // No separator is added: the tail brings its own backslash and the folder should end without
  // one. "C:\Data" and "\DBH.dat" give "C:\Data\DBH.dat".
  std::string path;
  path.reserve(folder.size() + tail.size());
  path.append(folder).append(tail);
  return path;
}

// Pointers to the table fields that one database set fills. They are given by position and all
// have the same type, so two swapped entries would still compile and exchange their files.
struct DatabaseSet {
  std::string *h, *h2, *h3, *prefix, *prefix2, *t, *t2, *cm, *sm;
};

// Every pointer of the set is written through without a test, so none may be null. The two prefix
// texts end without an extension and are not complete file names like the others.
void FillDatabaseSet(const DatabaseSet& set, const std::string& folder) {
  *set.h = Under(folder, "\\DBH.dat");
  *set.h2 = Under(folder, "\\DBH2.dat");
  *set.h3 = Under(folder, "\\DBH3.dat");
  *set.prefix = Under(folder, "\\DB");
  *set.prefix2 = Under(folder, "\\DB2");
  *set.t = Under(folder, "\\DBT.dat");
  *set.t2 = Under(folder, "\\DBT2.dat");
  *set.cm = Under(folder, "\\DBCM.dat");
  *set.sm = Under(folder, "\\DBSM.dat");
}

}  // namespace

// DataFolder and the image folders stay as they are. The P set goes to "\DataBaseP" under `folder`
// even when PrivateDatabaseFolder is filled. The next BuildDataPaths refills the same fields from
// the settings and so ends the redirection.
void BuildDatabasePaths(const std::string& folder) {
  DataPathTableRecord& t = DataPathTable;
  FillDatabaseSet({&t.DBHPath, &t.DBH2Path, &t.DBH3Path, &t.DBPrefix, &t.DB2Prefix, &t.DBTPath, &t.DBT2Path,
                   &t.DBCMPath, &t.DBSMPath},
                  Under(folder, "\\DataBase"));
  FillDatabaseSet({&t.DBHPathP, &t.DBH2PathP, &t.DBH3PathP, &t.DBPrefixP, &t.DB2PrefixP, &t.DBTPathP, &t.DBT2PathP,
                   &t.DBCMPathP, &t.DBSMPathP},
                  Under(folder, "\\DataBaseP"));
  FillDatabaseSet({&t.DBHPathU, &t.DBH2PathU, &t.DBH3PathU, &t.DBPrefixU, &t.DB2PrefixU, &t.DBTPathU, &t.DBT2PathU,
                   &t.DBCMPathU, &t.DBSMPathU},
                  Under(folder, "\\DataBaseU"));
}

// The caller sets PrimaryDataFolder and DataFolder first. Only texts are composed here; no folder
// is created or looked for.
void BuildDataPaths() {
  DataPathTableRecord& t = DataPathTable;
  const std::string& p = PrimaryDataFolder;
  const std::string& d = DataFolder;

  // The primary data may lie apart from the rest: with p = "C:\A" and d = "C:\B", cldata.dat is in
  // "C:\A\PrimaryData" while OCdata.dat is in "C:\B\WorkData".
  t.cldataPath = Under(p, "\\PrimaryData\\cldata.dat");
  t.emdataPath = Under(p, "\\PrimaryData\\emdata.dat");
  t.epdataPath = Under(p, "\\PrimaryData\\epdata.dat");
  t.ffdataPath = Under(p, "\\PrimaryData\\ffdata.dat");
  t.cldata_APath = Under(p, "\\PrimaryData\\cldata_A.dat");
  t.emdata_APath = Under(p, "\\PrimaryData\\emdata_A.dat");
  t.epdata_APath = Under(p, "\\PrimaryData\\epdata_A.dat");
  t.cldata_SPath = Under(p, "\\PrimaryData\\cldata_S.dat");
  t.emdata_SPath = Under(p, "\\PrimaryData\\emdata_S.dat");
  t.epdata_SPath = Under(p, "\\PrimaryData\\epdata_S.dat");
  t.ffdata_SPath = Under(p, "\\PrimaryData\\ffdata_S.dat");
  t.cldataImgPath = Under(p, "\\PrimaryData\\cldataImg.dat");
  t.cldataImg2Path = Under(p, "\\PrimaryData\\cldataImg2.dat");
  t.cldataImg3Path = Under(p, "\\PrimaryData\\cldataImg3.dat");
  t.emdataImgPath = Under(p, "\\PrimaryData\\emdataImg.dat");
  t.emdataImg2Path = Under(p, "\\PrimaryData\\emdataImg2.dat");
  t.emdataImg3Path = Under(p, "\\PrimaryData\\emdataImg3.dat");
  t.emdataImg_APath = Under(p, "\\PrimaryData\\emdataImg_A.dat");
  t.emdataImg2_APath = Under(p, "\\PrimaryData\\emdataImg2_A.dat");
  t.emdataImg3_APath = Under(p, "\\PrimaryData\\emdataImg3_A.dat");
  t.epdataImgPath = Under(p, "\\PrimaryData\\epdataImg.dat");
  t.epdataImg2Path = Under(p, "\\PrimaryData\\epdataImg2.dat");
  t.epdataImg3Path = Under(p, "\\PrimaryData\\epdataImg3.dat");
  t.epdataImg_APath = Under(p, "\\PrimaryData\\epdataImg_A.dat");
  t.epdataImg2_APath = Under(p, "\\PrimaryData\\epdataImg2_A.dat");
  t.epdataImg3_APath = Under(p, "\\PrimaryData\\epdataImg3_A.dat");
  t.emdataImgEPath = Under(p, "\\PrimaryData\\emdataImgE.dat");
  t.emdataImgE_APath = Under(p, "\\PrimaryData\\emdataImgE_A.dat");
  t.epdataImgEPath = Under(p, "\\PrimaryData\\epdataImgE.dat");
  t.epdataImgE_APath = Under(p, "\\PrimaryData\\epdataImgE_A.dat");
  t.ffdataImgEPath = Under(p, "\\PrimaryData\\ffdataImgE.dat");
  t.emdataImgdPath = Under(p, "\\PrimaryData\\emdataImgd.dat");
  t.epdataImgdPath = Under(p, "\\PrimaryData\\epdataImgd.dat");
  t.emdataExPath = Under(p, "\\PrimaryData\\emdataEx.dat");
  t.epdataExPath = Under(p, "\\PrimaryData\\epdataEx.dat");
  t.emdataExiPath = Under(p, "\\PrimaryData\\emdataExi.dat");
  t.epdataExiPath = Under(p, "\\PrimaryData\\epdataExi.dat");
  t.ffdataImgPath = Under(p, "\\PrimaryData\\ffdataImg.dat");
  t.ffdataImg2Path = Under(p, "\\PrimaryData\\ffdataImg2.dat");
  t.ffdataImg3Path = Under(p, "\\PrimaryData\\ffdataImg3.dat");
  t.prdataPath = Under(p, "\\PrimaryData\\prdata.dat");
  t.prdataImgPath = Under(p, "\\PrimaryData\\prdataImg.dat");
  // Master is used under both roots: the cost and ref files belong to the primary-data folder, the
  // "_m" files and Illuminant.dat further down to the data folder. When the roots differ, these
  // are two separate folders.
  t.clcostPath = Under(p, "\\Master\\clcost.dat");
  t.emcostPath = Under(p, "\\Master\\emcost.dat");
  t.epcostPath = Under(p, "\\Master\\epcost.dat");
  t.ffcostPath = Under(p, "\\Master\\ffcost.dat");
  t.clrefPath = Under(p, "\\Master\\clref.dat");
  t.emrefPath = Under(p, "\\Master\\emref.dat");
  t.eprefPath = Under(p, "\\Master\\epref.dat");
  t.ffrefPath = Under(p, "\\Master\\ffref.dat");

  // From here on the paths hang on the data folder, except where the private database folder
  // replaces it.
  t.OCdataPath = Under(d, "\\WorkData\\OCdata.dat");
  t.TDdataPath = Under(d, "\\WorkData\\TDdata.dat");
  t.TDCdataPath = Under(d, "\\WorkData\\TDCdata.dat");
  t.TLdataPath = Under(d, "\\WorkData\\TLdata.dat");
  t.TDdataImagePath = Under(d, "\\WorkData\\TDdataImage.dat");
  t.TDdataImage2Path = Under(d, "\\WorkData\\TDdataImage2.dat");
  t.TDdataImage3Path = Under(d, "\\WorkData\\TDdataImage3.dat");
  t.OPTdataPath = Under(d, "\\WorkData\\OPTdata.dat");
  t.OPTCMPLXdataPath = Under(d, "\\WorkData\\OPTCMPLXdata.dat");
  t.OPT_CdataPath = Under(d, "\\WorkData\\OPT_Cdata.dat");
  t.OPTCMPLX_CdataPath = Under(d, "\\WorkData\\OPTCMPLX_Cdata.dat");
  t.OPTdataImagePath = Under(d, "\\WorkData\\OPTdataImage.dat");
  t.OPTdataImage2Path = Under(d, "\\WorkData\\OPTdataImage2.dat");
  t.OPTdataImage3Path = Under(d, "\\WorkData\\OPTdataImage3.dat");
  t.OPT_CdataImagePath = Under(d, "\\WorkData\\OPT_CdataImage.dat");
  t.OPT_CdataImage2Path = Under(d, "\\WorkData\\OPT_CdataImage2.dat");
  t.OPT_CdataImage3Path = Under(d, "\\WorkData\\OPT_CdataImage3.dat");
  t.HSTdataPath = Under(d, "\\WorkData\\HSTdata.dat");
  t.HSTSdataPath = Under(d, "\\WorkData\\HSTSdata.dat");
  t.HSTdataImagePath = Under(d, "\\WorkData\\HSTdataImage.dat");
  t.HSTdataImage2Path = Under(d, "\\WorkData\\HSTdataImage2.dat");
  t.HSTdataImage3Path = Under(d, "\\WorkData\\HSTdataImage3.dat");
  FillDatabaseSet({&t.DBHPath, &t.DBH2Path, &t.DBH3Path, &t.DBPrefix, &t.DB2Prefix, &t.DBTPath, &t.DBT2Path,
                   &t.DBCMPath, &t.DBSMPath},
                  Under(d, "\\DataBase"));

  // A filled setting is the database folder itself, with no "\DataBaseP" added: "S:\Priv" gives
  // "S:\Priv\DBH.dat". When it is empty, the set falls back to "\DataBaseP" in the data folder.
  const std::string shared = platform::text::FromField(SettingsBlock.PrivateDatabaseFolder);
  FillDatabaseSet({&t.DBHPathP, &t.DBH2PathP, &t.DBH3PathP, &t.DBPrefixP, &t.DB2PrefixP, &t.DBTPathP, &t.DBT2PathP,
                   &t.DBCMPathP, &t.DBSMPathP},
                  shared.empty() ? Under(d, "\\DataBaseP") : shared);

  // The setting does not affect this set, which stays under the data folder.
  FillDatabaseSet({&t.DBHPathU, &t.DBH2PathU, &t.DBH3PathU, &t.DBPrefixU, &t.DB2PrefixU, &t.DBTPathU, &t.DBT2PathU,
                   &t.DBCMPathU, &t.DBSMPathU},
                  Under(d, "\\DataBaseU"));
  t.ConvertPath = Under(d, "\\Convert\\Convert.dat");
  t.CalibPath = Under(d, "\\Calibration\\Calib.dat");
  t.ImageWorkTDFolder = Under(d, "\\ImageData\\WorkData\\TD");
  t.ImageWorkODFolder = Under(d, "\\ImageData\\WorkData\\OD");
  t.ImageWorkHDFolder = Under(d, "\\ImageData\\WorkData\\HD");
  t.ImageWorkMVFolder = Under(d, "\\ImageData\\WorkData\\MV");
  t.ImageDataBaseFolder = Under(d, "\\ImageData\\DataBase");
  // With a private folder set, its images share that folder with the database files, without an
  // ImageData level between.
  t.ImageDataBasePFolder = shared.empty() ? Under(d, "\\ImageData\\DataBaseP") : shared;
  t.ImageDataBaseUFolder = Under(d, "\\ImageData\\DataBaseU");
  t.ImagePrimaryCLFolder = Under(d, "\\ImageData\\PrimaryData\\CL");
  t.ImagePrimaryEMFolder = Under(d, "\\ImageData\\PrimaryData\\EM");
  t.ImagePrimaryEPFolder = Under(d, "\\ImageData\\PrimaryData\\EP");
  t.ImagePrimaryFFFolder = Under(d, "\\ImageData\\PrimaryData\\FF");
  t.ImageDataFolder = Under(d, "\\ImageData");

  t.CL_mPath = Under(d, "\\Master\\CL_m.dat");
  t.EM_mPath = Under(d, "\\Master\\EM_m.dat");
  t.EP_mPath = Under(d, "\\Master\\EP_m.dat");
  t.FF_mPath = Under(d, "\\Master\\FF_m.dat");
  t.DB_mPath = Under(d, "\\Master\\DB_m.dat");
  t.IlluminantPath = Under(d, "\\Master\\Illuminant.dat");
  t.PIC_mPath = Under(d, "\\Master\\PIC_m.dat");
  // Ends in a backslash so that a name can be appended directly; ImageDataFolder is the same place
  // without it.
  t.ImageDataPrefix = Under(d, "\\ImageData\\");
}

}  // namespace core
