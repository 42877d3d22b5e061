/*
 * Composes the message boxes of the copy from the flash drive as plain Question values. Nothing is
 * shown here and no state is kept: the caller hands the value to an Asker and acts on the Answer,
 * and the button set chosen here limits what the operator can press.
 */
#include "installer/usb_choice.h"

namespace installer {

namespace {

// The panel's message boxes indent continuation lines with runs of tabs.
constexpr const char* kIndent = "\t\t\t\t\t\t\t\t\t\t";
constexpr const char* kCopyCaption = " COPY PROGRAM FILE FROM USB FLASH DRIVE?";

}  // namespace

Question DriveNotFoundQuestion() {
  // Made a std::string because two C strings can't be joined with +.
  const std::string indent = kIndent;
  return {"USB flash drive was not found.  Be sure the \n " + indent +
              "USB flash drive is inserted in the slot behind display. \n\n " + indent +
              "Do you wish to search for the USB drive?",
          " NO USB FLASH DRIVE FOUND", Buttons::kYesNo, Icon::kInformation};
}

Question CopySetQuestion(const std::vector<std::string>& listed) {
  const std::string indent = kIndent;
  // The last name counts as the newest, so the list must come in listing order, not sorted for
  // display. The empty case only keeps back() from being called on an empty list.
  const std::string newest = listed.empty() ? std::string() : listed.back();
  if (listed.size() == 1) {
    return {"One program file was found on USB flash drive.\n " + indent +
                "Do you wish to copy this dryer program to the dryer hard drive?\n " + indent +
                "ONLY PROGRAM FOUND: " + newest + " \n\n ",
            kCopyCaption, Buttons::kYesNoCancel, Icon::kQuestion};
  }
  // With three sets listed the text begins "Multiple (3) program files".
  return {"Multiple (" + std::to_string(listed.size()) +
              ") program files were found on USB flash drive.\n " + indent +
              "Do you wish to copy the most recent dryer program found to the dryer hard "
              "drive?\n " +
              indent + "MOST RECENT PROGRAM FOUND: " + newest + " \n\n " + indent +
              "(Pressing YES is recommended.)\n " + indent + "(Press NO to choose from a list.)",
          kCopyCaption, Buttons::kYesNoCancel, Icon::kQuestion};
}

// The 90 seconds are written out in the text, so a change of kSearchSeconds needs a look here too.
Question SearchTimedOutQuestion() {
  return {
      "A USB flash drive cannot be found.\n Some large flash drives can take in excess of 90 "
      "seconds to detect. \n\n Press RETRY if you suspect this is the problem.",
      " COULD NOT DETECT A USB FLASH DRIVE", Buttons::kRetryCancel, Icon::kWarning};
}

Question DriveFoundQuestion() {
  return {"A USB flash drive was found. \n Do you wish to search for dryer program files now?",
          " USB FLASH CARD FOUND", Buttons::kYesNo, Icon::kQuestion};
}

}  // namespace installer
