#!/usr/bin/env python3
"""Writes resources/Languages/*.ini (UTF-16LE with byte-order mark, CR LF) from the table below.

Each row: section, key, then the text in English, German, French and Spanish. The English text is
the default the program itself uses for the key. Run from anywhere: python3 tools/make_languages.py
"""
import pathlib

LANGUAGES = [
    ("English", "English", "0409|0809|0C09|1009|1409|1809|1C09|2009|2409|2809|2C09|3009|3409|4009|4409|4809|"),
    ("German", "Deutsch", "0407|0807|0C07|1007|1407|"),
    ("French", "Français", "040C|080C|0C0C|100C|140C|180C|"),
    ("Spanish", "Español",
     "040A|080A|0C0A|100A|140A|180A|1C0A|200A|240A|280A|2C0A|300A|340A|380A|3C0A|400A|440A|480A|4C0A|500A|540A|580A|"),
]

T = "Translation"
M = "Message"
G = "GUI"
C = "ConfigSet"
H = "Header"

TEXTS = [
    # Main window
    (T, "Confirm", "Confirmation", "Bestätigung", "Confirmation", "Confirmación"),
    (T, "Error", "Error", "Fehler", "Erreur", "Error"),
    (T, "Information", "Information", "Information", "Information", "Información"),
    (T, "Warning", "Warning", "Warnung", "Avertissement", "Advertencia"),
    (T, "CurVer", "CurVer:", "Version:", "Version :", "Versión:"),
    (T, "FrmQMXMain.BtnTabHome.caption", "Home", "Start", "Accueil", "Inicio"),
    (T, "FrmQMXMain.BtnTabHome.hint", "", "", "", ""),
    (T, "FrmQMXMain.Btntabconvert.caption", "Converting", "Konvertierung", "Conversion", "Conversión"),
    (T, "FrmQMXMain.BtnTabConvert.hint", "", "", "", ""),
    (T, "FrmQMXMain.Btntabfile.caption", "File", "Dateien", "Fichiers", "Archivos"),
    (T, "FrmQMXMain.BtnTabFile.hint", "", "", "", ""),
    (T, "FrmQMXMain.lblcheckver.Caption", "Check New Version", "Nach neuer Version suchen",
     "Rechercher une mise à jour", "Buscar nueva versión"),
    (T, "FrmQMXMain.lbllike.Caption", "Like It", "Gefällt mir", "J'aime", "Me gusta"),
    # Main menu
    (T, "pmHelp", "Help Online", "Online-Hilfe", "Aide en ligne", "Ayuda en línea"),
    (T, "pmforum", "Forum", "Forum", "Forum", "Foro"),
    (T, "pmHome", "Home Page", "Homepage", "Site Web", "Página web"),
    (T, "pmContact", "Contact us", "Kontakt", "Nous contacter", "Contacto"),
    (T, "N1", "-", "-", "-", "-"),
    (T, "pmSetting", "Settings", "Einstellungen", "Paramètres", "Configuración"),
    (T, "N2", "-", "-", "-", "-"),
    (T, "pmLang", "Languages", "Sprachen", "Langues", "Idiomas"),
    (T, "pmAbout", "About..", "Über...", "À propos...", "Acerca de..."),
    # Home page
    (T, "frmhome.lblhint.caption", "Please click your play device icon below or drag your video(s) to it.",
     "Klicken Sie unten auf Ihr Wiedergabegerät oder ziehen Sie Ihre Videos darauf.",
     "Cliquez sur l'icône de votre appareil ci-dessous ou faites-y glisser vos vidéos.",
     "Haga clic en el icono de su dispositivo o arrastre sus vídeos sobre él."),
    (T, "frmhome.lblmobile.caption", "Mobile Device", "Mobilgerät", "Téléphone mobile", "Dispositivo móvil"),
    (T, "frmhome.lblpad.caption", "Pad Device", "Tablet", "Tablette", "Tableta"),
    (T, "frmhome.lblpc.caption", "PC Device", "Computer", "Ordinateur", "Ordenador"),
    # Task page
    (T, "frmtask.btnadd.Hint", "Add a video..", "Video hinzufügen...", "Ajouter une vidéo...", "Añadir un vídeo..."),
    (T, "frmtask.btngo.Hint", "View Output Folder", "Ausgabeordner öffnen", "Ouvrir le dossier de sortie",
     "Abrir la carpeta de salida"),
    (T, "frmtask.btnsetfolder.Hint", "Set Output Folder", "Ausgabeordner wählen", "Choisir le dossier de sortie",
     "Elegir la carpeta de salida"),
    (T, "frmtask.btnstop.caption", "Stop", "Stopp", "Arrêter", "Detener"),
    (T, "frmtask.lblfolder.caption", "Out folder:", "Ausgabeordner:", "Dossier de sortie :", "Carpeta de salida:"),
    (T, "pmAdd", "Add a video..", "Video hinzufügen...", "Ajouter une vidéo...", "Añadir un vídeo..."),
    (T, "pmWaterMark", "WaterMark", "Wasserzeichen", "Filigrane", "Marca de agua"),
    (T, "pmSettings", "Convert Settings", "Konvertierungseinstellungen", "Paramètres de conversion",
     "Ajustes de conversión"),
    (T, "pmPreview", "Preview", "Vorschau", "Aperçu", "Vista previa"),
    # Converted files page
    (T, "pmOpen", "Open", "Öffnen", "Ouvrir", "Abrir"),
    (T, "pmDeleteFile", "Delete File", "Datei entfernen", "Supprimer le fichier", "Eliminar archivo"),
    (T, "pmSelectAll", "Select All", "Alle auswählen", "Tout sélectionner", "Seleccionar todo"),
    (T, "pmOpenFilePath", "Open File Path", "Speicherort öffnen", "Ouvrir l'emplacement", "Abrir ubicación"),
    # Output settings dialog
    (T, "FrmConfigSet.caption", "Convert Settings", "Konvertierungseinstellungen", "Paramètres de conversion",
     "Ajustes de conversión"),
    # Watermark dialog
    (T, "Frmwater.Caption", "Add Watermark Image", "Wasserzeichen hinzufügen", "Ajouter un filigrane",
     "Añadir marca de agua"),
    (T, "Frmwater.lblhint.Caption",
     "Please drag the pic (smaller size for better converting speed) to the watermark location",
     "Ziehen Sie das Bild an die Stelle des Wasserzeichens (kleinere Bilder konvertieren schneller)",
     "Faites glisser l'image à l'emplacement du filigrane (une petite image accélère la conversion)",
     "Arrastre la imagen hasta la posición de la marca de agua (una imagen pequeña acelera la conversión)"),
    (T, "frmwater.BtnAdd.caption", "Add Image", "Bild hinzufügen", "Ajouter une image", "Añadir imagen"),
    (T, "frmwater.BtnAdd.hint", "", "", "", ""),
    (T, "frmwater.btndel.caption", "Delete", "Löschen", "Supprimer", "Eliminar"),
    (T, "frmwater.btndel.hint", "", "", "", ""),
    (T, "frmwater.BtnOk.caption", "Ok", "OK", "OK", "Aceptar"),
    (T, "frmwater.BtnOk.hint", "", "", "", ""),
    (T, "frmwater.btncancel.caption", "Cancel", "Abbrechen", "Annuler", "Cancelar"),
    (T, "frmwater.btncancel.hint", "", "", "", ""),
    # About box (lblverinfo, lblsupport and lblweb are filled by the program)
    (T, "frmaboutqvx.caption", "About", "Über", "À propos", "Acerca de"),
    (T, "frmaboutqvx.btnok.caption", "Ok", "OK", "OK", "Aceptar"),
    (T, "frmaboutqvx.lblver.caption", "Current Version:", "Aktuelle Version:", "Version actuelle :",
     "Versión actual:"),
    (T, "frmaboutqvx.lblemail.caption", "Support Email:", "Support-E-Mail:", "E-mail d'assistance :",
     "Correo de soporte:"),
    (T, "frmaboutqvx.lblhome.caption", "HomePage:", "Homepage:", "Site Web :", "Página web:"),
    (T, "frmaboutqvx.lblthanks.caption", "Thanks for the following their controbutions",
     "Wir danken den folgenden Personen für ihre Beiträge", "Merci aux personnes suivantes pour leurs contributions",
     "Gracias a las siguientes personas por sus contribuciones"),
    # Share dialog
    (T, "FrmLikeit.caption", "Like Tarvo Video Converter", "Tarvo Video Converter weiterempfehlen",
     "Vous aimez Tarvo Video Converter ?", "¿Le gusta Tarvo Video Converter?"),
    (T, "frmlikeit.btndownload.caption", "Download", "Herunterladen", "Télécharger", "Descargar"),
    (T, "frmlikeit.btndownload.hint", "", "", "", ""),
    (T, "frmlikeit.lblTitle.Caption",
     "If you like Tarvo Video Converter, please introduce this lovely tool to your beloved.",
     "Wenn Ihnen Tarvo Video Converter gefällt, empfehlen Sie es Ihren Liebsten weiter.",
     "Si vous aimez Tarvo Video Converter, faites découvrir cet outil à vos proches.",
     "Si le gusta Tarvo Video Converter, recomiende esta herramienta a sus seres queridos."),
    (T, "frmlikeit.lblrate.Caption", "Rate Tarvo Video Converter:", "Tarvo Video Converter bewerten:",
     "Noter Tarvo Video Converter :", "Valorar Tarvo Video Converter:"),
    (T, "frmlikeit.lblshare.Caption", "Share Tarvo Video Converter:", "Tarvo Video Converter teilen:",
     "Partager Tarvo Video Converter :", "Compartir Tarvo Video Converter:"),
    (T, "frmlikeit.lblfollow.Caption", "Follow us on:", "Folgen Sie uns auf:", "Suivez-nous sur :", "Síganos en:"),
    (T, "frmlikeit.lbldownload.Caption", "More Free Software Download Our Website",
     "Weitere kostenlose Programme auf unserer Website", "Plus de logiciels gratuits sur notre site Web",
     "Más programas gratuitos en nuestro sitio web"),
    (T, "frmlikeit.lblinfo.Caption",
     "Please share Tarvo Video Converter with your family, friends, classmates, and colleagues by Email, Blog, "
     "Twitter, YouTube, Facebook, etc. Well done! You will bring convenience and efficiency to their lives.",
     "Empfehlen Sie Tarvo Video Converter Ihrer Familie, Ihren Freunden, Mitschülern und Kollegen per E-Mail, "
     "Blog, Twitter, YouTube, Facebook usw. Damit machen Sie ihnen das Leben leichter!",
     "Partagez Tarvo Video Converter avec votre famille, vos amis, vos camarades et vos collègues par e-mail, "
     "blog, Twitter, YouTube, Facebook, etc. Bravo ! Vous leur simplifierez la vie.",
     "Comparta Tarvo Video Converter con su familia, amigos, compañeros de clase y colegas por correo, blog, "
     "Twitter, YouTube, Facebook, etc. ¡Muy bien! Les hará la vida más fácil."),
    (T, "frmlikeit.imgrate.Hint", "Give us 5 star award", "Geben Sie uns 5 Sterne", "Donnez-nous 5 étoiles",
     "Denos 5 estrellas"),
    (T, "frmlikeit.imgmail.Hint", "", "", "", ""),
    (T, "frmlikeit.imgface1.Hint", "", "", "", ""),
    (T, "frmlikeit.imgtwitter1.Hint", "", "", "", ""),
    (T, "frmlikeit.imgface2.Hint", "", "", "", ""),
    (T, "frmlikeit.imgtwitter2.Hint", "", "", "", ""),
    # Settings dialog
    (T, "FrmSettings.caption", "Settings", "Einstellungen", "Paramètres", "Configuración"),
    (T, "FrmSettings.chknewver.caption", "Checks for new version", "Beim Start nach neuer Version suchen",
     "Rechercher les nouvelles versions", "Buscar nuevas versiones"),
    (T, "FrmSettings.chknews.caption", "Auto check news", "Neuigkeiten automatisch abrufen",
     "Afficher automatiquement les actualités", "Comprobar novedades automáticamente"),
    (T, "FrmSettings.chkoverwrite.caption", "Aways over write when file exists",
     "Vorhandene Dateien immer überschreiben", "Toujours remplacer les fichiers existants",
     "Sobrescribir siempre los archivos existentes"),
    (T, "FrmSettings.btnmakeport.caption", "Make PortVersion", "Portable Version erstellen",
     "Créer une version portable", "Crear versión portátil"),
    (T, "FrmSettings.lbllang.caption", "Language:", "Sprache:", "Langue :", "Idioma:"),
    (T, "FrmSettings.btnok.caption", "Ok", "OK", "OK", "Aceptar"),
    (T, "FrmSettings.btncancel.caption", "Cancel", "Abbrechen", "Annuler", "Cancelar"),
    # Messages
    (M, "addfileError", "Can't add File:", "Datei kann nicht hinzugefügt werden:", "Impossible d'ajouter le fichier :",
     "No se puede añadir el archivo:"),
    (M, "Addfile", "Please Add File.", "Bitte fügen Sie Dateien hinzu.", "Veuillez ajouter des fichiers.",
     "Añada algún archivo."),
    (M, "AudioOnly", "Audio Only", "Nur Audio", "Audio seul", "Solo audio"),
    (M, "BtnCancel", "Cancel", "Abbrechen", "Annuler", "Cancelar"),
    (M, "BtnConvert", "Convert", "Konvertieren", "Convertir", "Convertir"),
    (M, "BtnOk", "Ok", "OK", "OK", "Aceptar"),
    (M, "BtnPause", "Pause", "Pause", "Pause", "Pausa"),
    (M, "BtnResume", "Resume", "Fortsetzen", "Reprendre", "Reanudar"),
    (M, "CloseItem", "Close Task", "Aufgabe entfernen", "Fermer la tâche", "Cerrar tarea"),
    (M, "ConfirmRemove", "Are you sure you want to remove this entry?",
     "Möchten Sie diesen Eintrag wirklich entfernen?", "Voulez-vous vraiment supprimer cette entrée ?",
     "¿Seguro que desea quitar esta entrada?"),
    (M, "CurPrecent", "Current Precent:", "Fortschritt:", "Progression :", "Progreso:"),
    (M, "TimeLeft", "Time left:", "Restzeit:", "Temps restant :", "Tiempo restante:"),
    (M, "QueueTimeLeft", "Total time left:", "Restzeit gesamt:", "Temps restant total :",
     "Tiempo restante total:"),
    (M, "DeleteFile", "Do you want to remove the file?", "Möchten Sie die Datei aus der Liste entfernen?",
     "Voulez-vous retirer le fichier de la liste ?", "¿Desea quitar el archivo de la lista?"),
    (M, "DeleteVideo", "Delete Original Video Files", "Videodateien auch von der Festplatte löschen",
     "Supprimer aussi les fichiers vidéo du disque", "Eliminar también los archivos de vídeo del disco"),
    (M, "Dragfile", "Please Drag File to list", "Ziehen Sie Dateien in diese Liste",
     "Faites glisser des fichiers dans la liste", "Arrastre archivos a la lista"),
    (M, "ExitProgram", "Video(s) converting. Are you sure to exit?",
     "Videos werden gerade konvertiert. Möchten Sie das Programm wirklich beenden?",
     "Conversion en cours. Voulez-vous vraiment quitter ?", "Hay vídeos en conversión. ¿Seguro que desea salir?"),
    (M, "ImgSize", "Watermark pic maximum pixels supported: 128*64.",
     "Das Wasserzeichenbild darf höchstens 128*64 Pixel groß sein.",
     "L'image du filigrane ne doit pas dépasser 128*64 pixels.",
     "La imagen de la marca de agua no puede superar 128*64 píxeles."),
    (M, "LoadFile", "Load Video Files", "Videodateien werden geladen", "Chargement des vidéos", "Cargando vídeos"),
    (M, "NewVer", "A new version is available! Do you want upgrade it now?",
     "Eine neue Version ist verfügbar! Möchten Sie jetzt aktualisieren?",
     "Une nouvelle version est disponible ! Voulez-vous la télécharger maintenant ?",
     "¡Hay una nueva versión disponible! ¿Desea actualizar ahora?"),
    (M, "Newsletter", "Newsletter", "Neuigkeiten", "Actualités", "Novedades"),
    (M, "NoFiles", "No files available.", "Keine Dateien vorhanden.", "Aucun fichier disponible.",
     "No hay archivos."),
    (M, "NoNewVer", "No effective update found.", "Es ist keine neuere Version verfügbar.",
     "Aucune mise à jour disponible.", "No hay actualizaciones disponibles."),
    (M, "Play", "Play Video", "Video abspielen", "Lire la vidéo", "Reproducir vídeo"),
    (M, "Preview", "Preview", "Vorschau", "Aperçu", "Vista previa"),
    (M, "ScreenShotError", "Can't Get ScreenShot:", "Vorschaubild kann nicht erstellt werden:",
     "Impossible de créer la miniature :", "No se puede obtener la miniatura:"),
    (M, "Setting", "Settings", "Einstellungen", "Paramètres", "Ajustes"),
    (M, "TranslateTo", "Translate to..", "Übersetzen...", "Traduire...", "Traducir..."),
    (M, "Watermark", "WaterMark", "Wasserzeichen", "Filigrane", "Marca de agua"),
    # Message box buttons and window frame hints
    (G, "ButtonYes", "Yes", "Ja", "Oui", "Sí"),
    (G, "ButtonNo", "No", "Nein", "Non", "No"),
    (G, "ButtonOK", "OK", "OK", "OK", "Aceptar"),
    (G, "ButtonMinimize", "Minimize", "Minimieren", "Réduire", "Minimizar"),
    (G, "ButtonMaximize", "Maximize", "Maximieren", "Agrandir", "Maximizar"),
    (G, "ButtonClose", "Close", "Schließen", "Fermer", "Cerrar"),
    (G, "ButtonRestore", "Restore", "Wiederherstellen", "Restaurer", "Restaurar"),
    (G, "ButtonMenu", "Menu", "Menü", "Menu", "Menú"),
    (G, "ButtonSkin", "Skin", "Design", "Thème", "Tema"),
    # Output settings dialog
    (C, "Auto", "Auto", "Auto", "Auto", "Auto"),
    (C, "Mobile", "Mobile", "Handy", "Mobile", "Móvil"),
    (C, "Pad", "PAD", "Tablet", "Tablette", "Tableta"),
    (C, "PC", "PC", "PC", "PC", "PC"),
    (C, "Btnok.caption", "Apply", "Übernehmen", "Appliquer", "Aplicar"),
    (C, "BtnCancel.caption", "Cancel", "Abbrechen", "Annuler", "Cancelar"),
    (C, "lblVideo.caption", "Video", "Video", "Vidéo", "Vídeo"),
    (C, "lblAudio.caption", "Audio", "Audio", "Audio", "Audio"),
    (C, "lbloutdevice.caption", "Out Device:", "Zielgerät:", "Appareil :", "Dispositivo:"),
    (C, "lbloutformat.caption", "Out Format:", "Ausgabeformat:", "Format de sortie :", "Formato de salida:"),
    (C, "lblVideoCodec.caption", "Video Codec:", "Video-Codec:", "Codec vidéo :", "Códec de vídeo:"),
    (C, "lblvideoSize.caption", "Video Frame size:", "Bildgröße:", "Taille de l'image :", "Tamaño de imagen:"),
    (C, "lblvideoBitRate.caption", "Video BitRate:", "Video-Bitrate:", "Débit vidéo :", "Tasa de bits de vídeo:"),
    (C, "lblvideofps.caption", "Video FPS:", "Bildrate:", "Images par seconde :", "Fotogramas por segundo:"),
    (C, "lblvideoAspect.caption", "Video Aspect:", "Seitenverhältnis:", "Format d'image :", "Relación de aspecto:"),
    (C, "lblaudiocodec.caption", "Audio Codec:", "Audio-Codec:", "Codec audio :", "Códec de audio:"),
    (C, "lblaudiosample.caption", "Audio Sample rate:", "Abtastrate:", "Fréquence d'échantillonnage :",
     "Frecuencia de muestreo:"),
    (C, "lblaudiobitrate.caption", "Audio BitRate:", "Audio-Bitrate:", "Débit audio :", "Tasa de bits de audio:"),
    (C, "lblaudiochannel.caption", "Audio Channel:", "Audiokanäle:", "Canaux audio :", "Canales de audio:"),
    (C, "lblaudiovolume.caption", "Audio Volume:", "Lautstärke:", "Volume audio :", "Volumen de audio:"),
    # List column headers
    (H, "FileName", "File Name", "Dateiname", "Nom du fichier", "Nombre de archivo"),
    (H, "Duration", "Duration", "Dauer", "Durée", "Duración"),
    (H, "Size", "Size", "Größe", "Taille", "Tamaño"),
    (H, "FilePath", "File Path", "Speicherort", "Emplacement", "Ubicación"),
]

SECTION_ORDER = [T, M, G, C, H]


def render(index, base, native, codes):
    lines = ["[Lang]", "NativeLanguage=" + native, "", "[Translation]", "LangCode=" + codes,
             "DefaultCharSet=ANSI_CHARSET", "DefaultFont=Tahoma", "DefaultFontSize=8"]
    for section in SECTION_ORDER:
        if section != T:
            lines += ["", "[" + section + "]"]
        for row in TEXTS:
            if row[0] == section:
                lines.append(row[1] + "=" + row[2 + index])
    return "\r\n".join(lines) + "\r\n"


def main():
    folder = pathlib.Path(__file__).resolve().parent.parent / "resources" / "Languages"
    folder.mkdir(parents=True, exist_ok=True)
    for index, (base, native, codes) in enumerate(LANGUAGES):
        text = render(index, base, native, codes)
        (folder / (base + ".ini")).write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))


if __name__ == "__main__":
    main()
