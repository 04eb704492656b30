// The form-description reader: builds a component tree from the text form
// syntax
//
//   object frmMain: TfrmMain
//     Caption = 'Main'#13#10'window'       strings: quoted runs, #nn codes,
//     ClientWidth = 320                     '+' joins lines
//     Font.Name = 'Tahoma'                  nested objects by dotted names
//     Anchors = [akLeft, akTop]             sets
//     Color = clBtnFace                     colors by name or number
//     OnCreate = FormCreate                 events by the root's method name
//     object Button1: TButton               nested components (controls get
//       Caption = 'OK'                      the enclosing control as parent)
//     end
//     Items = <                             collections
//       item
//         Caption = 'First'
//       end>
//   end
//
// Components are created in order, owned by the root, with the loading state
// set; when everything is read, Loaded runs on the root and then on every
// component in creation order. A component whose name matches a published
// field of the root is stored there.
//
// Errors raise EFormReadError with the file name, the line and a message:
// "main.kfm(12): Class TFoo not found".
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/filer.h"

namespace kyt {

class EFormReadError : public EReadError {
 public:
  EFormReadError(TKytString FileName, Integer Line, TKytString Text);
  const TKytString& FileName() const { return FFileName; }
  Integer Line() const { return FLine; }
  // The message without file name and line.
  const TKytString& Text() const { return FText; }

 private:
  TKytString FFileName;
  Integer FLine;
  TKytString FText;
};

// Reads Text into the existing Root (its class must match the description's
// top object, compared without case), runs the loading protocol and answers
// the components created, in creation order. A failure leaves the
// components created so far owned by Root, after their Loaded has not run.
void ReadComponentFromText(TComponent* Root, const TKytString& Text, const TKytString& FileName);

// Stored descriptions of form classes, by class name.
void RegisterFormDescription(const TKytString& ClassName, const TKytString& Text, const TKytString& FileName);
// Reads the description from a UTF-8 file; false when the file cannot be read.
bool RegisterFormDescriptionFile(const TKytString& ClassName, const TKytString& Path);
void UnregisterFormDescription(const TKytString& ClassName);
bool HasFormDescription(const TKytString& ClassName);
// Reads the description registered for Instance's class, if any; answers
// whether there was one.
bool InitInheritedComponent(TComponent* Instance);

}  // namespace kyt
