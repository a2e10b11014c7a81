#pragma once
// Every data-file path of the system, formed from the data folder, the primary-data folder
// and the shared private-database folder. File routines open the entry that names their
// file and never assemble a path themselves.
//
// Entries are growable strings: a long base folder gives a long path, never a cut one
// that would name another file.

#include <string>

namespace core {

struct DataPathTableRecord {
  // Primary data and colorant masters, under the primary-data folder.
  std::string cldataPath, emdataPath, epdataPath, ffdataPath;
  std::string cldata_APath, emdata_APath, epdata_APath;
  std::string cldata_SPath, emdata_SPath, epdata_SPath, ffdata_SPath;
  std::string cldataImgPath, cldataImg2Path, cldataImg3Path;
  std::string emdataImgPath, emdataImg2Path, emdataImg3Path;
  std::string emdataImg_APath, emdataImg2_APath, emdataImg3_APath;
  std::string epdataImgPath, epdataImg2Path, epdataImg3Path;
  std::string epdataImg_APath, epdataImg2_APath, epdataImg3_APath;
  std::string emdataImgEPath, emdataImgE_APath, epdataImgEPath, epdataImgE_APath, ffdataImgEPath;
  std::string emdataImgdPath, epdataImgdPath;
  std::string emdataExPath, epdataExPath;
  std::string emdataExiPath, epdataExiPath;
  std::string ffdataImgPath, ffdataImg2Path, ffdataImg3Path;
  std::string prdataPath, prdataImgPath;
  std::string clcostPath, emcostPath, epcostPath, ffcostPath;
  std::string clrefPath, emrefPath, eprefPath, ffrefPath;

  // Work, database, image and master files, under the data folder.
  std::string OCdataPath;
  std::string TDdataPath, TDCdataPath, TLdataPath;
  std::string TDdataImagePath, TDdataImage2Path, TDdataImage3Path;
  std::string OPTdataPath, OPTCMPLXdataPath, OPT_CdataPath, OPTCMPLX_CdataPath;
  std::string OPTdataImagePath, OPTdataImage2Path, OPTdataImage3Path;
  std::string OPT_CdataImagePath, OPT_CdataImage2Path, OPT_CdataImage3Path;
  std::string HSTdataPath, HSTSdataPath, HSTdataImagePath, HSTdataImage2Path, HSTdataImage3Path;
  // General, private (P) and user (U) database sets; the prefixes name no file: the
  // database appends "%09d.dat".
  std::string DBHPath, DBH2Path, DBH3Path, DBPrefix, DB2Prefix, DBTPath, DBT2Path, DBCMPath, DBSMPath;
  std::string DBHPathP, DBH2PathP, DBH3PathP, DBPrefixP, DB2PrefixP, DBTPathP, DBT2PathP, DBCMPathP, DBSMPathP;
  std::string DBHPathU, DBH2PathU, DBH3PathU, DBPrefixU, DB2PrefixU, DBTPathU, DBT2PathU, DBCMPathU, DBSMPathU;
  std::string ConvertPath;
  std::string CalibPath;
  std::string ImageWorkTDFolder, ImageWorkODFolder, ImageWorkHDFolder, ImageWorkMVFolder;
  std::string ImageDataBaseFolder, ImageDataBasePFolder, ImageDataBaseUFolder;
  std::string ImagePrimaryCLFolder, ImagePrimaryEMFolder, ImagePrimaryEPFolder, ImagePrimaryFFFolder;
  std::string ImageDataFolder;
  std::string CL_mPath, EM_mPath, EP_mPath, FF_mPath, DB_mPath;
  std::string IlluminantPath;
  std::string PIC_mPath;

  // "<data folder>\ImageData\", for routines that append a file name directly.
  std::string ImageDataPrefix;
};

// Written by BuildDataPaths on the user-interface thread and the start-up loader; the
// calculation threads only read it.
extern DataPathTableRecord DataPathTable;

// Recomputes every entry from DataFolder, PrimaryDataFolder and the settings'
// PrivateDatabaseFolder. Call again after changing any of them.
void BuildDataPaths();
// Points the three database sets (DataBase, DataBaseP, DataBaseU) under `folder` instead of
// the data folder, leaving every other path as it is.
void BuildDatabasePaths(const std::string& folder);

}  // namespace core
