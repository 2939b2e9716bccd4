#pragma once
// The key of a car's data sheet. Each property formats its text key with the car's data-sheet
// id in plain decimal ("car12_name", never "car012_name") and looks it up in the current
// language at every read, so a language switch shows at once; a key without text reads as
// "MISSING LANG:" + key. A plain value record. Main thread only (the text table's rule).

#include <string>

struct sDynoSpec {
    /// Text key formats of the sheet's lines; {0} is the data-sheet id. The misspellings are
    /// those of the text files.
    static constexpr const char* DYNOSPEC_NAME = "car{0}_name";
    static constexpr const char* DYNOSPEC_BODY_STYLE = "car{0}_body_style";
    static constexpr const char* DYNOSPEC_LAYOUT = "car{0}_layout";
    static constexpr const char* DYNOSPEC_ENGINE = "car{0}_engine";
    static constexpr const char* DYNOSPEC_TRANSMISSION = "car{0}_transmission";
    static constexpr const char* DYNOSPEC_WHEEL_BASE = "car{0}_wheel_base";
    static constexpr const char* DYNOSPEC_LENGTH = "car{0}_length";
    static constexpr const char* DYNOSPEC_WIDTH = "car{0}_width";
    static constexpr const char* DYNOSPEC_HEIGHT = "car{0}_height";
    static constexpr const char* DYNOSPEC_CURB_WEIGTH = "car{0}_curb_weigth";
    static constexpr const char* DYNOSPEC_ENGINE_SPEC = "car{0}_engine_spec";

    /// The car's data-sheet id (its display id, given by the car catalogue).
    int m_carID;

    explicit sDynoSpec(int carID) : m_carID(carID) {}

    /// The localised lines of the sheet.
    std::string Name() const;
    std::string BodyStyle() const;
    std::string Layout() const;
    std::string Engine() const;
    std::string Transmission() const;
    std::string WheelBase() const;
    std::string Length() const;
    std::string Width() const;
    /// The height line (the name's misspelling is kept for its callers).
    std::string Heigth() const;
    std::string CurbWeight() const;
    std::string EngineSpec() const;
};
